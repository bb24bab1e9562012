Section line
 0.0 10.0
 5.0 8.0
10.0 0.0
