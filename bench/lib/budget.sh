# The verdicts of a benchmark script's budgets. Each check prints its figure beside its limit and
# "met" or "MISSED"; a missed budget, or a result that differs from the peer's, makes the script end
# with status 1 once all its figures are printed (budget_exit), so a run that misses is seen by
# whatever started it, not only by whoever reads the output.

budget_missed=0

# budget_at_most <what> <figure> <limit> [unit]: met when the figure is at most the limit.
budget_at_most() {
  local what=$1 figure=$2 limit=$3 unit=${4:-}
  if awk -v f="$figure" -v l="$limit" 'BEGIN { exit !(f + 0 <= l + 0) }'; then
    echo "budget: $what $figure$unit, at most $limit$unit: met"
  else
    echo "budget: $what $figure$unit, at most $limit$unit: MISSED"
    budget_missed=1
  fi
}

# budget_fail <message>: prints it; the script will end with status 1.
budget_fail() {
  echo "$1"
  budget_missed=1
}

# Ends the script: status 1 when a budget was missed or a result differed, else 0.
budget_exit() {
  exit "$budget_missed"
}
