# Sourced by scripts that print one line per step and keep the steps' output
# in the file named by $log.
# step TEXT COMMAND...: runs the command with its output in the log; on failure
# shows the end of the log and stops.
step() {
  local text="$1" start=$SECONDS
  shift
  printf '%-48s ' "$text ..."
  echo "==== $text" >>"$log"
  if "$@" >>"$log" 2>&1; then
    echo "ok ($((SECONDS - start)) s)"
  else
    echo "FAILED"
    echo "---- last lines of $log:"
    tail -n 30 "$log"
    exit 1
  fi
}
