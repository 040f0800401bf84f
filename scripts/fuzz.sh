#!/usr/bin/env bash
# Long fuzz runs of the layout toolkit and the plug-in (CI runs only the short FuzzSmoke test).
# Usage: fuzz.sh [--jobs N] [--count N | --minutes M] [--seed S] [--slow-ms MS]
#   --jobs     parallel driver processes (default: the number of cores), seeds S .. S+N-1
#   --count    inputs in total (default 100000), split over the jobs
#   --minutes  run for this long instead of a count (every job)
# The run uses copies of the programs in build/fuzz-run/ with a Wine prefix of its own, so the
# build folder stays free for builds and tests meanwhile. Inputs that crashed, hung, threw out
# of the toolkit or ran longer than the slow limit land in build/fuzz-run/findings/; copy them
# into tests/fuzz-findings/ once fixed, and the FuzzFindingsReplay test replays them for good.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
jobs="$(nproc)"
count=100000
minutes=0
seed=1
slow=2000
while [[ $# -gt 0 ]]; do
  case "$1" in
    --jobs) jobs="$2"; shift 2 ;;
    --count) count="$2"; shift 2 ;;
    --minutes) minutes="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    --slow-ms) slow="$2"; shift 2 ;;
    *) echo "usage: fuzz.sh [--jobs N] [--count N | --minutes M] [--seed S] [--slow-ms MS]" >&2; exit 2 ;;
  esac
done

bash "$root/scripts/setup.sh"
bash "$root/scripts/build.sh" --target skinui_fuzz VantrelUI wine_keeper

run="$root/build/fuzz-run"
mkdir -p "$run/findings"
cp "$root/build/skinui_fuzz.exe" "$root/build/VantrelUI.dll" "$root/build/wine_keeper.exe" "$run/"
export WINEPREFIX="$run/wineprefix-96"
bash "$root/scripts/wine-prefix.sh" "$WINEPREFIX" 96

win() { printf 'Z:%s' "${1//\//\\}"; }
per_job=$(( (count + jobs - 1) / jobs ))
cat >"$run/jobs.sh" <<EOF
#!/usr/bin/env bash
# Written by fuzz.sh: the parallel driver processes of one run.
set -u
pids=()
for i in \$(seq 0 $((jobs - 1))); do
  s=\$(( $seed + i ))
  wine "$run/skinui_fuzz.exe" --seeds '$(win "$root/examples/skin")' --seeds '$(win "$root/tests/fixtures")' \\
    --skin '$(win "$root/examples/skin")' --plugin '$(win "$run/VantrelUI.dll")' \\
    --work "$(win "$run")\\\\work-\$s" --findings '$(win "$run/findings")' \\
    --seed \$s --count $per_job --minutes $minutes --slow-ms $slow >"$run/job-\$s.log" 2>&1 &
  pids+=(\$!)
done
rc=0
for pid in "\${pids[@]}"; do wait "\$pid" || rc=1; done
exit \$rc
EOF
set +e
bash "$root/scripts/wine-session.sh" "$run" bash "$run/jobs.sh"
rc=$?
set -e
# One line per job and the sums over all of them.
grep -h "^fuzz seed" "$run"/job-*.log || true
grep -h "^fuzz seed" "$run"/job-*.log | awk '
  { for (i = 1; i <= NF; ++i) {
      if ($(i+1) == "inputs") runs += $i
      if ($(i+1) == "exceptions,") exc += $i
      if ($(i+1) == "slower") slow += $i
      if ($i == "slowest") { v = $(i+1) + 0; if (v > slowest) slowest = v }
      if ($i == "memory") { m = $(i+1) + 0; if (m > peak) peak = m }
    } }
  END { printf "fuzz total: %d inputs, %d exceptions, %d slower than the limit, slowest %.1f ms, peak private memory %.1f MB per process\n", runs, exc, slow, slowest, peak }'
crashes=$( (grep -l "fuzz: crash\|runs longer than" "$run"/job-*.log 2>/dev/null || true) | wc -l)
echo "fuzz: jobs that crashed or hung: $crashes; findings: $(ls "$run/findings" | wc -l) file(s) in $run/findings"
exit $rc
