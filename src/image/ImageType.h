#pragma once

enum class ImageType : int { CANVAS = 0, DATA = 1, FLASH = 2, CUSTOM = 3 };

// The kind an image gets when none is asked for; it follows the current
// application's render context.
ImageType defaultImageType();
