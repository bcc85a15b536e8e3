# The parts of a test run, for the test scripts: each part is timed and its
# outcome kept, whatever the earlier parts gave; `conclure` prints the
# summary and fails if any part failed.
bilan=()
echecs=0

partie() { # name, command...
  local nom="$1"; shift
  local debut=$SECONDS
  echo "== $nom"
  if "$@"; then
    bilan+=("$(printf '%-42s réussi  %4d s' "$nom" $((SECONDS - debut)))")
  else
    bilan+=("$(printf '%-42s ÉCHEC   %4d s' "$nom" $((SECONDS - debut)))")
    echecs=$((echecs + 1))
  fi
}

construire() { # preset
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j 2
}

conclure() {
  echo "== bilan"
  printf '%s\n' "${bilan[@]}"
  [ "$echecs" -eq 0 ]
}
