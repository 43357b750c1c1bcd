# Stage runner for scripts/test.sh (sourced). A stage is one command:
#
#   run_stage "Name" command [args...]
#
# runs it with its output in build-logs/NN-name.log, prints a line of progress
# at least every 30 s while it runs, and its result and time when it ends (the
# end of its log too when it failed). A stage that prints a line of the form
# `N passed, M failed` is counted by its last such line; any other stage counts
# as one check, passed or failed by its exit status. A stage that fails with
# nothing counted failed counts one failure more. finish_stages prints every
# stage's result, time and CPU time (which tells what fewer cores would take),
# the total, and last the line `N passed, M failed`;
# it exits non-zero when anything failed. Stages may write to file descriptor 3
# (with >&3, never by opening /dev/fd/3) lines that belong on the console.

stage_log_dir=build-logs
stage_rows=()
stage_passed_total=0
stage_failed_total=0
stage_run_start=$SECONDS
rm -rf "$stage_log_dir"
mkdir -p "$stage_log_dir"

stage_duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

# stage_cpu = CPU seconds (user + system) of every finished child process so
# far; `times` must run in this shell, not in a command substitution's.
stage_cpu=0
stage_read_cpu() {
  times >"$stage_log_dir/.times"
  stage_cpu="$(awk 'NR == 2 {
    total = 0
    for (i = 1; i <= 2; ++i) { split($i, t, /[ms]/); total += t[1] * 60 + t[2] }
    printf "%d\n", total }' "$stage_log_dir/.times")"
}

run_stage() {
  local name="$1"
  shift
  local number=$((${#stage_rows[@]} + 1))
  local slug
  slug="$(printf '%s' "$name" | tr -cs 'A-Za-z0-9' '-' | tr 'A-Z' 'a-z' | sed 's/-$//')"
  local log
  log="$stage_log_dir/$(printf '%02d' "$number")-$slug.log"
  local start=$SECONDS cpu_start
  stage_read_cpu
  cpu_start=$stage_cpu
  echo "==== [$number] $name"
  "$@" 3>&1 >"$log" 2>&1 </dev/null &
  local pid=$!
  local next=$((start + 30))
  while kill -0 "$pid" 2>/dev/null; do
    sleep 0.5
    if ((SECONDS >= next)) && kill -0 "$pid" 2>/dev/null; then
      local last
      last="$(grep -v '^[[:space:]]*$' "$log" | tail -n 1 | cut -c1-90)"
      # A stage that prints only when it ends (the format check) has no
      # line to show yet.
      echo "     $name: $(stage_duration $((SECONDS - start))) ... ${last:-(no output yet)}"
      next=$((SECONDS + 30))
    fi
  done
  local status=0
  wait "$pid" || status=$?
  local seconds=$((SECONDS - start))
  stage_read_cpu
  local cpu=$((stage_cpu - cpu_start))

  local passed failed counted
  counted="$(grep -E '^[0-9]+ passed, [0-9]+ failed$' "$log" | tail -n 1)"
  if [ -n "$counted" ]; then
    passed="${counted%% passed*}"
    failed="${counted#*, }"
    failed="${failed%% failed}"
  elif ((status == 0)); then
    passed=1 failed=0
  else
    passed=0 failed=1
  fi
  ((status != 0 && failed == 0)) && failed=1

  local result=ok
  ((status == 0)) || result=FAILED
  echo "==== [$number] $name: $result, $passed passed, $failed failed, $(stage_duration "$seconds") (log: $log)"
  if ((status != 0)); then
    echo "---- last lines of $log:"
    tail -n 60 "$log"
    echo "----"
  fi
  stage_passed_total=$((stage_passed_total + passed))
  stage_failed_total=$((stage_failed_total + failed))
  stage_rows+=("$(printf '  %-46s %-6s %6s %6s  %s  %s' "$name" "$result" "$passed" "$failed" \
    "$(stage_duration "$seconds")" "$(stage_duration "$cpu")")")
}

finish_stages() {
  echo
  echo "==== Summary ($(nproc) cores; logs in $stage_log_dir/)"
  printf '  %-46s %-6s %6s %6s  %-6s %s\n' "stage" "result" "passed" "failed" "time" "cpu time"
  local row
  for row in "${stage_rows[@]}"; do
    echo "$row"
  done
  stage_read_cpu
  echo "  total: $(stage_duration $((SECONDS - stage_run_start))), cpu time $(stage_duration "$stage_cpu")"
  echo "$stage_passed_total passed, $stage_failed_total failed"
  ((stage_failed_total == 0))
}
