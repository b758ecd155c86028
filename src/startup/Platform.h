#pragma once

#include <string>

// Makes standard input, output and error usable and unbuffered.
void prepareStandardStreams();
// Tells the user of an error that ends the program: standard error and a box.
void showFatalError(const std::string& text);
