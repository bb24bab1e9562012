File: RECT.WI
File date: 6/1/25

Panel            1

Area:          34.72
M. A. C.:     100.00
LE sweep:       0.00
QC sweep:       0.00
Dihedral:       0.00
Twist:          0.00

Centroid of Lift:      BL 23.11, FS 25.00
Area:                  34.72   (69.44)
Span:                  4.17   (8.33)
Aspect ratio:          1.00
Geometric twist:       0.00
Planform taper ratio:  1.00   (1.00)
T/C taper ratio:       1.00   (1.00)

