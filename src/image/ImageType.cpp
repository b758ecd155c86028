#include "image/ImageType.h"

#include "frame/ContextInUse.h"

ImageType defaultImageType() {
    const std::optional<RenderContextType> context = contextInUse::type();
    if (!context) return ImageType::DATA;
    switch (*context) {
#define CARVE_IMAGE_KIND(KIND, name, accessor, Payload, image) \
    case RenderContextType::KIND: return ImageType::image;
        RENDER_CONTEXT_KINDS(CARVE_IMAGE_KIND)
#undef CARVE_IMAGE_KIND
    }
    return ImageType::DATA;
}
