#include "image/ImageType.h"

#include "frame/Application.h"

ImageType defaultImageType() {
    const std::optional<RenderContextType> context = currentRenderContextType();
    if (!context) return ImageType::DATA;
    switch (*context) {
        case RenderContextType::CANVAS:
        case RenderContextType::DOM: return ImageType::CANVAS;
        case RenderContextType::FLASH: return ImageType::FLASH;
        default: return ImageType::DATA;
    }
}
