#pragma once

class Form1;

// "Start Converting": converts every listed file with the encoder, one after the other.
void RunConversionBatch(Form1& form);
