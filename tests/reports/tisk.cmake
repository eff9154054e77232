# Tests of report printing.
