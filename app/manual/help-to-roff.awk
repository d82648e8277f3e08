# One command's --help as a section of the manual page: its usage, its description, and its
# options and arguments as tagged paragraphs. The variable title names the section.
function roff(text) {
  gsub(/\\/, "\\e", text)
  gsub(/-/, "\\-", text)
  if (text ~ /^[.']/)
    text = "\\&" text
  return text
}
# An option's names bold and its value's placeholder italic: "--db <URL>".
function tag(text) {
  text = roff(text)
  gsub(/</, "\\fI", text)
  gsub(/>/, "\\fB", text)
  return "\\fB" text "\\fR"
}
NR == 1 {
  sub(/^Usage: /, "")
  print ".SS \"" title "\""
  print ".B \"" roff($0) "\""
  print ".PP"
  part = "description"
  next
}
/^(Options|Arguments):$/ {
  part = "list"
  if ($0 == "Arguments:")
    print ".PP\nArguments:"
  next
}
/^$/ { next }
part == "description" {
  if ($0 ~ /^  /) {
    print ".br"
    $0 = "\\ \\ " roff(substr($0, 3))
    print
  } else {
    print roff($0)
  }
  next
}
part == "list" && /^  [^ ]/ {
  entry = substr($0, 3)
  gap = index(entry, "  ")
  name = gap ? substr(entry, 1, gap - 1) : entry
  text = gap ? substr(entry, gap) : ""
  sub(/^ +/, "", text)
  skip = name ~ /--help$/
  if (!skip) {
    print ".TP"
    print tag(name)
    if (text != "")
      print roff(text)
  }
  next
}
part == "list" && !skip {
  sub(/^ +/, "")
  print roff($0)
}
