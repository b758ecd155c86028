#pragma once

#include "ViewTransform.h"

class GLRenderContext;
class Image;

// Shows one image as a single textured rectangle, by default anchored at the
// top-left of the drawing surface, or where a view puts it and as large.
// Holds its GL objects in static fields; never instantiated.
class OpenglRender {
public:
    OpenglRender() = delete;

    static unsigned buffer;
    static int matrixUniform;
    static unsigned program;
    static unsigned texture;
    static int textureAttribute;
    static int vertexAttribute;
    static double r;
    static double g;
    static double b;
    static double a;
    // The rectangle's size in pixels: an image replaced with another of this
    // size keeps it.
    static int quadWidth;
    static int quadHeight;

    static const char* const VERTEX_SOURCE;
    static const char* const FRAGMENT_SOURCE;

    // `background` is 0xAARRGGBB; `scale` multiplies the image's size on screen.
    static void init(GLRenderContext& gl, int background, const Image& image, double scale);
    // Draws nothing while either side of the surface is 0.
    static void render(GLRenderContext& gl, int width, int height, const ViewTransform& view = {});
    // Uploads the image's current pixels into the texture made by init.
    static void changeTextureData(GLRenderContext& gl, const Image& image);
    // The same for an image that may differ in size, one texel per pixel:
    // the rectangle takes its size.
    static void replaceImage(GLRenderContext& gl, const Image& image);
    // Uploads rows firstRow to firstRow + rows - 1 of the image, whole rows:
    // GL ES 2.0 cannot take part of a row out of a longer one. The texture
    // must have the image's size.
    static void changeTextureRows(GLRenderContext& gl, const Image& image, int firstRow, int rows);
};
