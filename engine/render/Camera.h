#pragma once
// A camera: perspective or orthographic projection from its object's pose, looking along the
// object's forward (+z) with +y up and +x right. Screen points are pixels with (0, 0) at the
// bottom-left corner and y growing upward.
#include "engine/Reflect.h"

namespace engine {

enum class CameraClearFlags { Skybox = 0, SolidColor = 1, Depth = 2, Nothing = 3 };

class Camera : public Component {
    RR_COMPONENT(Camera, Component)
public:
    bool orthographic = false;
    float orthographicSize = 5; ///< half the view's height in metres
    /// Orthographic only: on a screen narrower than this width-to-height ratio the view grows in
    /// height instead of losing width, so what a layout made for that ratio shows across stays in
    /// sight. 0 (the default): the height is always `orthographicSize`.
    float minAspect = 0;
    float fieldOfView = 60;     ///< vertical, degrees
    float depth = 0;            ///< cameras draw in increasing depth
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;

    /// Half the orthographic view's height on a screen of width-to-height ratio `aspect`.
    float orthographicHalfHeight(float aspect) const {
        return minAspect > 0 && aspect > 0 && aspect < minAspect ? orthographicSize * minAspect / aspect
                                                                 : orthographicSize;
    }

    struct Ray {
        Vec3 origin;    ///< on the near plane
        Vec3 direction; ///< unit length
    };
    /// The ray through screen point (x, y) of a screen `screenW` × `screenH` pixels.
    Ray screenPointToRay(float x, float y, float screenW, float screenH) const;
    /// Where a world point lands on the screen: pixels in x and y, metres in front of the camera in z.
    Vec3 worldToScreenPoint(Vec3 p, float screenW, float screenH) const;

    /// The first enabled camera on an active object tagged "MainCamera", in hierarchy order, of
    /// the world in use; nullptr when there is none.
    static Camera* main();
};

} // namespace engine
