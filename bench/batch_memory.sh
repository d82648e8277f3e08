#!/usr/bin/env bash
# Peak memory and time of one `sorvi document --params-file` batch on the embedded database for
# each --jobs value given (default: 1 4 15): template bm_100.docx (100 point bookmarks), N
# documents (default 10000), a fresh database each time.
# Usage: bench/batch_memory.sh [N [JOBS...]]   (after scripts/build; needs sqlite3 and GNU time)
set -euo pipefail
n=${1:-10000}
shift || true
jobs=("$@")
[[ $# -gt 0 ]] || jobs=(1 4 15)
root=$(cd "$(dirname "$0")/.." && pwd)
sorvi=$root/build/app/sorvi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$work/bm_100.docx" <<'PY'
import sys, zipfile
body = "".join(f'<w:p><w:r><w:t xml:space="preserve">Field {i}: </w:t></w:r>'
               f'<w:bookmarkStart w:id="{i}" w:name="F{i}"/><w:bookmarkEnd w:id="{i}"/></w:p>'
               for i in range(1, 101))
ns = "http://schemas.openxmlformats.org/wordprocessingml/2006/main"
with zipfile.ZipFile(sys.argv[1], "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/word/document.xml" ContentType="application/vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml"/></Types>')
    z.writestr("_rels/.rels", '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="word/document.xml"/></Relationships>')
    z.writestr("word/document.xml", f'<?xml version="1.0" encoding="UTF-8"?><w:document xmlns:w="{ns}"><w:body>{body}</w:body></w:document>')
PY
source "$root/bench/batch_office.sh"
bench_office "$work/bm_100.docx" "$n"
cp "$work/office.db" "$work/clean.db"
for j in "${jobs[@]}"; do
  cp "$work/clean.db" "$work/office.db"
  rm -rf "$work/out" && mkdir "$work/out"
  echo -n "--jobs $j: "
  /usr/bin/time -f 'peak RSS %M KiB, wall %e s' "$sorvi" document --db "$db" --template 1 \
    --params-file "$work/lines.txt" --output "$work/out/doc-{n}.docx" --user BENCH --jobs "$j" 2>&1 |
    grep -v XDG_RUNTIME | tr '\n' ' '
  echo "archive: $(sqlite3 "$work/office.db" 'SELECT COUNT(*) FROM DOKUMENTI_ARHIV') rows"
done
