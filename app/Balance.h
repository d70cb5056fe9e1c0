#pragma once
// `orbit balance`: plays autopilot matches (levels × seeds, one process per
// match, J at a time) and writes a self-contained HTML report and the raw
// results as JSON lines. With --against a second set of remote documents is
// played on the same levels and seeds and the report sets the two side by
// side. The results do not depend on the number of processes: each match runs
// on a fresh data folder with its own seed, and the lines are written in
// (configuration, level, seed) order.
//
//   orbit balance [--levels A-B] [--seeds N] [--jobs J] [--remote-config F]
//                 [--against G] --out DIR
//
// DIR/results.jsonl  one line per match (the match line of BalanceMatch.h
//                    with "config": "base" or "against" in front)
// DIR/report.html    the report; no scripts, no network
//
// An interrupt (Ctrl-C, SIGTERM) stops the matches under way and writes both
// files from the matches already done. Exit code 0 when every match ran, 1
// when some failed or the run was interrupted, 2 on bad options.

// argv[0] is "balance".
int runBalance(int argc, char** argv);
