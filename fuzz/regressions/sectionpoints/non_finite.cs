1 2 3
4 5 6
1e999 2 3
nan nan nan
-
====
1 2
3
