# What the view window checks share, sourced after they moved into their
# work folder under the virtual X server: openbox started and waited for,
# and the helpers over the program's out.txt and err.txt.
openbox --sm-disable >/dev/null 2>&1 &
for _ in $(seq 150); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done

# Waits for the n-th "painted" line of out.txt and prints it.
painted() {
  for _ in $(seq 300); do
    local line
    line=$(grep '^painted' out.txt | sed -n "${1}p" || true)
    [[ -n "$line" ]] && { echo "$line"; return 0; }
    sleep 0.1
  done
  echo "no paint $1" >&2; cat out.txt err.txt >&2; return 1
}
shot() {  # FILE X Y W H
  import -window root -crop "${4}x${5}+${2}+${3}" +repage "$1"
}
