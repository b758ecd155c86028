#include "maze/Image.h"

// There is no application frame to ask yet, so every image keeps its pixels in memory.
ImageType defaultImageType() { return ImageType::DATA; }
