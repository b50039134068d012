// The peers: OSMesa with the Gallium driver chosen by the environment
// (llvmpipe or softpipe). The same triangles as the driver's, with an
// orthographic projection that maps device coordinates 1:1 and the driver's
// integer depth onto the depth range, smooth or flat shading and a
// less-or-equal depth test, into a 32-bit BGRA buffer with 16-bit depth.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/osmesa.h>
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstring>
#include <map>
#include <vector>

#include "peer_backend.h"

namespace peer {
namespace {

// Interleaved, converted once: the peer gets the triangles in the form it
// draws fastest (static vertex buffers), so its time is only its drawing.
struct GL_Vertex {
    float x, y, z;
    uint8_t r, g, b, a;
};
static_assert(sizeof(GL_Vertex) == 16);

struct Mesh {
    GLuint buffer = 0;
    GLenum mode = GL_TRIANGLES;
    GLsizei count = 0;
};

GL_Vertex vertex(const QK_DCI_Point& p, QK_RGB32 c) {
    return GL_Vertex{float(p.x), float(p.y), float(p.z), c.r, c.g, c.b, c.a};
}

std::vector<GL_Vertex> vertices_of(const Workload& w) {
    std::vector<GL_Vertex> v;
    v.reserve(w.points.size());
    const bool flat = w.shading == Shading::Flat;
    for (std::size_t i = 0; i < w.points.size(); ++i) {
        QK_RGB32 c;
        if (!flat) {
            c = w.colors[i];
        } else if (w.shape == Shape::Strips3) {
            c = w.colors[i / 3];
        } else {
            // Flat shading takes each triangle's color from its last vertex,
            // which in a strip is point t + 2 of triangle t.
            c = w.colors[i >= 2 ? i - 2 : 0];
        }
        v.push_back(vertex(w.points[i], c));
    }
    return v;
}

class OSMesa_Backend final : public Backend {
public:
    bool open(const std::string& expected_renderer, std::string& error) {
        context_ = OSMesaCreateContextExt(OSMESA_BGRA, 16, 0, 0, nullptr);
        if (!context_) {
            error = "OSMesaCreateContextExt failed";
            return false;
        }
        pixels_.assign(std::size_t(kWidth) * kHeight, 0);
        if (!OSMesaMakeCurrent(context_, pixels_.data(), GL_UNSIGNED_BYTE, kWidth, kHeight)) {
            error = "OSMesaMakeCurrent failed";
            return false;
        }
        GLint depth_bits = 0;
        glGetIntegerv(GL_DEPTH_BITS, &depth_bits);
        const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
        renderer_ = renderer ? renderer : "?";
        if (version) renderer_ += std::string(", GL ") + version;
        if (!renderer || !std::strstr(renderer, expected_renderer.c_str())) {
            error = "asked for " + expected_renderer + ", OSMesa runs " + renderer_;
            return false;
        }
        if (depth_bits != 16) {
            error = "depth buffer of " + std::to_string(depth_bits) + " bits, not 16";
            return false;
        }
        glViewport(0, 0, kWidth, kHeight);
        glMatrixMode(GL_PROJECTION);
        glLoadIdentity();
        // x and y 1:1 with device coordinates (y up, as the driver's), and
        // eye z from 0 to 65535 onto depth 0 to 1: near is small z as in the
        // driver's buffer.
        glOrtho(0.0, kWidth, 0.0, kHeight, 0.0, -65535.0);
        glMatrixMode(GL_MODELVIEW);
        glLoadIdentity();
        glDisable(GL_DITHER);
        glDisable(GL_CULL_FACE);
        glDisable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_TRUE);
        if (glGetError() != GL_NO_ERROR) {
            error = "GL setup failed";
            return false;
        }
        return true;
    }

    ~OSMesa_Backend() override {
        for (auto& [key, mesh] : meshes_)
            if (mesh.buffer) glDeleteBuffers(1, &mesh.buffer);
        if (context_) OSMesaDestroyContext(context_);
    }

    std::string describe() const override { return renderer_; }

    Probe prepare(const Workload& w) override {
        Probe probe;
        if (w.shape != Shape::Fill) {
            const std::vector<GL_Vertex> v = vertices_of(w);
            Mesh mesh;
            mesh.mode = w.shape == Shape::Strips3 ? GL_TRIANGLES : GL_TRIANGLE_STRIP;
            mesh.count = GLsizei(v.size());
            glGenBuffers(1, &mesh.buffer);
            glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
            glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(v.size() * sizeof(GL_Vertex)), v.data(), GL_STATIC_DRAW);
            meshes_[w.key] = mesh;
        }
        begin(w);
        // Background: zero, as the driver's buffers start in its probe.
        std::memset(pixels_.data(), 0x55, pixels_.size() * sizeof(uint32_t));
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClearDepth(w.shape == Shape::Fill ? 0.0 : 1.0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
        if (w.shape != Shape::Fill) {
            const int64_t before = count_nonzero(pixels_.data(), pixels_.size());
            if (before != 0) {
                probe.note = "the clear did not reach the buffer";
                return probe;
            }
        }
        begin(w);
        draw(w);
        if (glGetError() != GL_NO_ERROR) {
            probe.note = "GL error while drawing";
            return probe;
        }
        probe.pixels = count_nonzero(pixels_.data(), pixels_.size());
        if (probe.pixels == 0) {
            probe.note = "drew nothing";
            return probe;
        }
        if (w.shape == Shape::Fill) {
            std::vector<uint16_t> depth(pixels_.size());
            glReadPixels(0, 0, kWidth, kHeight, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, depth.data());
            int64_t cleared = 0;
            for (uint16_t d : depth) cleared += d == 0xFFFF;
            if (cleared != int64_t(depth.size())) {
                probe.note = "depth clear left " + std::to_string(int64_t(depth.size()) - cleared) + " values";
                return probe;
            }
        }
        probe.ok = true;
        return probe;
    }

    void begin(const Workload& w) override {
        if (w.shape == Shape::Fill) {
            // The driver's fill takes the window color, opaque black.
            glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
            glClearDepth(1.0);
            glDisableClientState(GL_VERTEX_ARRAY);
            glDisableClientState(GL_COLOR_ARRAY);
            return;
        }
        const Mesh& mesh = meshes_.at(w.key);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.buffer);
        glEnableClientState(GL_VERTEX_ARRAY);
        glEnableClientState(GL_COLOR_ARRAY);
        glVertexPointer(3, GL_FLOAT, sizeof(GL_Vertex), reinterpret_cast<const void*>(offsetof(GL_Vertex, x)));
        glColorPointer(4, GL_UNSIGNED_BYTE, sizeof(GL_Vertex), reinterpret_cast<const void*>(offsetof(GL_Vertex, r)));
        glShadeModel(w.shading == Shading::Flat ? GL_FLAT : GL_SMOOTH);
    }

    void draw(const Workload& w) override {
        if (w.shape == Shape::Fill) {
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            const Mesh& mesh = meshes_.at(w.key);
            glDrawArrays(mesh.mode, 0, mesh.count);
        }
        // The picture is done when it is in the caller's memory.
        glFinish();
    }

private:
    OSMesaContext context_ = nullptr;
    std::vector<uint32_t> pixels_;
    std::map<std::string, Mesh> meshes_;
    std::string renderer_;
};

}  // namespace

std::unique_ptr<Backend> make_osmesa_backend(const std::string& expected_renderer, std::string& error) {
    auto backend = std::make_unique<OSMesa_Backend>();
    if (!backend->open(expected_renderer, error)) return nullptr;
    return backend;
}

}  // namespace peer
