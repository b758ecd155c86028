#pragma once

enum class ImageType : int { CANVAS = 0, DATA = 1, FLASH = 2, CUSTOM = 3 };

// The kind an image gets when none is asked for: the one the render context
// the program draws with gives (frame/RenderContextKinds.h), DATA without one.
ImageType defaultImageType();
