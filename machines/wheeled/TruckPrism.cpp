/*
 * Builds a truck part from outline helpers: both end faces, then one side per normal.
 */
#include "machines/wheeled/TruckPrism.h"

void drawTruckPrism(const ProfileOutline& outline, const SideNormals& normals, double halfDepth,
                    SideOrder order, double normalLength) {
    drawOutlineFace(outline, halfDepth, normalLength);
    drawOutlineFace(outline, -halfDepth, -normalLength);

    // The sign of zFirst picks the depth at which each side starts.
    const double zFirst = order == SideOrder::MinusDepthFirst ? -halfDepth : halfDepth;
    for (int i = 0; i < normals.count; ++i)
        drawOutlineSide(outline, i, zFirst, -zFirst, normalLength * normals.x[i],
                        normalLength * normals.y[i]);
}
