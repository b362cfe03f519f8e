// Blinks four LEDs from a free-running counter and echoes a switch on a fifth.
//
// The LEDs show the counter's top bits. On a board with a 50 MHz oscillator they change every few
// tens of microseconds; the simulated device runs slower than real time, so the changes show between
// two pin captures.
module blinky #(
    parameter WIDTH = 12
) (
    input  wire       clk,
    input  wire       sw,
    output wire [3:0] led,
    output wire       sw_led
);
    reg [WIDTH-1:0] count = 0;

    always @(posedge clk) count <= count + 1'b1;

    assign led = count[WIDTH-1:WIDTH-4];
    assign sw_led = sw;
endmodule
