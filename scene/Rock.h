#ifndef MOUNDRY_SCENE_ROCK_H
#define MOUNDRY_SCENE_ROCK_H

// A rock dropped on the site: the world position of its centre.
struct Rock {
    Rock(float x, float y, float z) : x(x), y(y), z(z) {}
    float x, y, z;
};

#endif
