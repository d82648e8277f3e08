#!/usr/bin/env bash
# Writes the profile-file fixtures: settings and local copies as the family's programs leave them.
set -euo pipefail
cd "$(dirname "$0")"

printf '[velmor]\nlanguage=cro\nWrite.Trans=1\n[LNG]\nbtnZapri=Zatvori\n' >letter_case.ini

printf '; settings of the harbour office\n[VELMOR]\n; the language\nLANGUAGE = SLO \n' >comments_and_unknown_lines.ini
printf 'this line is not an entry\n\n[OTHER]\nkey=value with = inside\n;KEY=commented\n' >>comments_and_unknown_lines.ini

# One line in Windows-1250 (as the Windows programs write it) between UTF-8 lines.
{
  printf '[Form3]\nlblIme=Ime in priimek \xc4\x8d\n'
  printf 'lblNaslov=' && printf 'Naslov \xe8\x9a\x9e \xc8\x8a\x8e\n'
  printf 'lblMesto=Mesto \xc5\xbe\n'
} >windows1250_line.ini

printf '[DELETE]\nFORM3=1\nno equals sign here\nFORM3=0\nFORM2=1\n[DELETE]\nFORM9=1\n' >no_equals_and_duplicate_key.ini

printf '[VELMOR]\r\nLANGUAGE=SLO\r\nTRANSLATE=0\r\n\r\n[OTHER]\r\nX=1\r\n' >crlf.ini

printf '[Form3]\nDT_CHANGE=2024-03-05T14:07:09\nlblIme=Ime\nlblNasl' >truncated.lng

printf '[Form3]\nDT_CHANGE=\x00\x01\x02\xff\xfe\nlblIme=\x00Ime\n' >binary.lng

printf 'Form2=00:00:00:120\r\nform3=00:00:01:000\r\nForm1=00:00:00:045\r\n' >PrevodForme.Log

printf '[VELMOR]\nlanguage=cro\nWrite.Trans=1\nTRANSLATE=yes\nPOT=C:\\Velmor\\\n; kept\n[BAZA]\nUSER=pisarna\n' >Velmor.ini

printf '[DELETE]\nALL=0\nFORM3=1\n[IMPORT]\nFORM2=1\n[FILES]\nFORM2=Translations.sql\n' >VelmorTranslation.ini
