#include "convert/conversion_batch.h"

#include "app/form1.h"

void RunConversionBatch(Form1&) {}
