// Fixture for the stand-in tools: a two-bit counter starting at 2, a switch echoed, a constant output.
module counter (
    input  wire       clk,
    input  wire       sw,
    output wire [1:0] q,
    output wire       sw_led,
    output wire       one
);
    reg [1:0] count = 2'd2;
    always @(posedge clk) count <= count + 2'd1;
    assign q = count;
    assign sw_led = sw;
    assign one = 1'b1;
endmodule
