# File > Print... to a PDF file as a person prints one: the program opens a
# board's five layers, "Page" 1 and "Number" 2 put them four to a page
# with the header on; Ctrl+P shows the print options, OK the toolkit's
# print dialog (GTK's, whose only printer here is its "Print to File" back
# end), the printer row is chosen and Print writes output.pdf.  The file
# holds two pages whose header texts name their layers, and each layer
# stands where the page mapping puts it and matches `camdrive render
# --mono` of its file alone (the comparison of print_compare.sh).
#   (sourced by gui_run.sh)  PROGRAM CAMDRIVE BOARD-FOLDER
program=$1
camdrive=$2
board=$3
source "$(dirname "${BASH_SOURCE[0]}")/../camdrive/print_compare.sh"
dpi=100  # the renders
# GTK's print-to-file job gives the printer DC 300 dots per inch.
printer=300
layers=()
for ext in cmp sol plc stc sts; do layers+=("$board/arduino-uno.$ext"); done
export HOME=$work/home
mkdir -p "$HOME"
printf '[PrintSettings]\nPage=1\nNumber=2\nWhat=1\nColor=0\nHeader=1\nCenter=0\nScale=0\n' \
  >"$XDG_CONFIG_HOME/Vorplex.ini"
cd "$work"
gui_start "$program" "${layers[@]}"
wid=$(gui_wait "Vorplex - CAM1" 60)
sleep 4
gui_keys ctrl+p
gui_wait "Print Setup/Preferences..." 15 >/dev/null
sleep 0.5
gui_keys Return  # OK
dialog=$(gui_wait "Print" 30)
sleep 2
gui_shot_painted "$work/dialog.png" "$dialog"
# The printer list's first row, then Print (bottom right of the dialog).
eval "$(xdotool getwindowgeometry --shell "$dialog")"
xdotool mousemove --window "$dialog" 80 95 click 1
sleep 1.5
xdotool mousemove --window "$dialog" $((WIDTH - 60)) $((HEIGHT - 30)) click 1
pdf=""
for _ in $(seq 150); do
  for f in "$work/output.pdf" "$HOME/output.pdf"; do
    [[ -s "$f" ]] && pdf=$f
  done
  [[ -n "$pdf" ]] && break
  sleep 0.2
done
[[ -n "$pdf" ]] || { echo "no output.pdf" >&2; exit 1; }
sleep 2
pages=$(pdfinfo "$pdf" | awk '/^Pages:/ {print $2}')
read -r pw ph < <(pdfinfo "$pdf" | awk '/^Page size:/ {print $3, $5}')
echo "pages: $pages, $pw x $ph pts"
[[ $pages == 2 ]]
# The header texts, one a page.
header() {  # PAGE
  pdftotext -f "$1" -l "$1" -layout "$pdf" - | awk 'NF { sub(/[ \t]+$/, ""); print; exit }'
}
h1=$(header 1)
h2=$(header 2)
echo "page 1 header: $h1"
echo "page 2 header: $h2"
[[ $h1 == "Vorplex 2000: arduino-uno.cmp, arduino-uno.sol, arduino-uno.plc, arduino-uno.stc" ]]
[[ $h2 == "Vorplex 2000: arduino-uno.sts," ]]
# The page in printer dots (the paper the PDF reports: GTK's file printer
# picks A4 here), a sixth of an inch of header, quadrants of what is left.
W=$(awk -v w="$pw" -v p="$printer" 'BEGIN { printf "%d", int(w * p / 72 + 0.5) / 2 }')
H=$(awk -v h="$ph" -v p="$printer" 'BEGIN { printf "%d", (int(h * p / 72 + 0.5) - int(p / 6)) / 2 }')
check_quadrants "$pdf" "$printer" "$W" "$H" $((printer / 6)) "${layers[@]}"
gui_close "$wid"
gui_wait "Vorplex" 10 >/dev/null
gui_keys alt+n  # No
gui_exit_status 15
[[ "$exit_status" == 0 ]]
echo "print to pdf ok"
