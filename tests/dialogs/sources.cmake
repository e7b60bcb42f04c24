# Tests of this folder. Append lines; do not rewrite lines others added.
