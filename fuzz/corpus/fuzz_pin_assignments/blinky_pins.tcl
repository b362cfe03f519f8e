# Pin assignments of the blinky design on an EP2AGX45CU17C4 (358-ball UBGA): the oscillator on a
# dedicated clock input, the LEDs and the switch's echo on bank 3A, the switch beside them.
set_location_assignment PIN_W10 -to clk
set_location_assignment PIN_T9 -to sw
set_location_assignment PIN_V13 -to led[0]
set_location_assignment PIN_V14 -to led[1]
set_location_assignment PIN_W13 -to led[2]
set_location_assignment PIN_W14 -to led[3]
set_location_assignment PIN_U9 -to sw_led

foreach pin {clk sw led[0] led[1] led[2] led[3] sw_led} {
    set_instance_assignment -name IO_STANDARD "2.5 V" -to $pin
}

# The board's oscillator, for the classic timing analyzer (TimeQuest reads blinky_sta.sdc).
set_global_assignment -name FMAX_REQUIREMENT "50 MHz"
