set_location_assignment PIN_A1 -to a
proc f n {if {$n} {f [incr n -1]; f $n}}
f 30
