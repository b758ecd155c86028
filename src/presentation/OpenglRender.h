#pragma once

class GLRenderContext;
class Image;

// Shows one image as a single textured rectangle anchored at the top-left of
// the drawing surface. Holds its GL objects in static fields; never instantiated.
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

    static const char* const VERTEX_SOURCE;
    static const char* const FRAGMENT_SOURCE;

    // `background` is 0xAARRGGBB; `scale` multiplies the image's size on screen.
    static void init(GLRenderContext& gl, int background, const Image& image, double scale);
    // Draws nothing while either side of the surface is 0.
    static void render(GLRenderContext& gl, int width, int height);
    // Uploads the image's current pixels into the texture made by init.
    static void changeTextureData(GLRenderContext& gl, const Image& image);
};
