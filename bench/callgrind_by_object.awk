# Sums the self cost (first event) of a callgrind output file per ELF object.
# Cost lines after a "calls=" line are the callee's inclusive cost and are skipped.
/^ob=/ {
  id = $1; sub(/^ob=/, "", id)
  name = $0; sub(/^ob=\([0-9]+\) ?/, "", name); sub(/^ob=/, "", name)
  if (name != "") objects[id] = name
  current = (id in objects) ? objects[id] : id
  next
}
/^cob=\([0-9]+\) / {
  id = $1; sub(/^cob=/, "", id)
  name = $0; sub(/^cob=\([0-9]+\) /, "", name)
  objects[id] = name
  next
}
/^calls=/ { skip = 1; next }
/^[0-9+*-]/ {
  if (skip) { skip = 0; next }
  cost[current] += $2
  total += $2
  next
}
END {
  for (o in cost) if (o in objects) { cost[objects[o]] += cost[o]; delete cost[o] }
  for (o in cost) printf "%16.0f %7.3f%%  %s\n", cost[o], 100 * cost[o] / total, o
  printf "%16.0f %7.3f%%  total\n", total, 100
}
