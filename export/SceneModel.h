#ifndef MOUNDRY_EXPORT_SCENEMODEL_H
#define MOUNDRY_EXPORT_SCENEMODEL_H

#include <cstddef>
#include <string>
#include <vector>

// The site as a 3D file holds it: the floor, the rocks and each machine as a
// tree of nodes that follows its drawing's levels, their triangles with flat
// unit normals and the colours they are drawn in, the view's camera and the
// keyframes as one animation. Plain data, in the file's own terms (glTF's
// node, mesh, material, camera, animation), so that the writer in the export
// module needs to know nothing of the program.
struct SceneModel {
    struct Material {
        std::string name;
        float colour[3];  // the GL colour the triangles are drawn in
    };
    // The triangles of one colour, three corners a triangle, each corner
    // with the triangle's unit normal; or its lines, two ends a line, with
    // no normals.
    struct Primitive {
        int material = 0;
        bool lines = false;
        std::vector<float> positions;  // x, y, z a corner, in the node's frame
        std::vector<float> normals;
    };
    struct Mesh {
        std::string name;
        std::vector<Primitive> primitives;
    };
    struct Node {
        std::string name;  // "Excavator/house"
        int parent = -1;   // in `nodes`; -1 at the top of the scene
        int mesh = -1;
        int camera = -1;
        double translation[3] = {0, 0, 0};
        double rotation[4] = {0, 0, 0, 1};  // a unit quaternion: x, y, z, w
        // Along x, y and z: the same along each, but for a line's node,
        // which stretches a line of unit length along y.
        double scale[3] = {1, 1, 1};
        std::vector<std::string> parameters;  // the sliders that move the node
    };
    struct Camera {
        double yfov = 0.8;  // radians
        double aspect = 1;
        double znear = 0.1, zfar = 1000;
    };
    // One node's translation or scale (three values a time) or rotation
    // (four).
    struct Channel {
        enum Path { Translation, Rotation, Scale };
        int node = 0;
        Path path = Translation;
        std::vector<float> values;

        std::size_t width() const { return path == Rotation ? 4 : 3; }
    };
    // Every channel is sampled at the same times, in seconds, and goes
    // linearly between samples.
    struct Animation {
        std::vector<float> times;
        std::vector<Channel> channels;
    };

    std::string generator;  // "Moundry 1.0"
    std::vector<Material> materials;
    std::vector<Mesh> meshes;
    std::vector<Node> nodes;
    std::vector<Camera> cameras;
    Animation animation;  // no times: the site has no keyframes

    // The index of the material of this colour, added when new.
    int materialOf(const float (&colour)[3]);
};

#endif
