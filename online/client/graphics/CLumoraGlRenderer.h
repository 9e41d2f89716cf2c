#pragma once

// The GL state the client sets when it sets up its screen, and the camera
// it keeps (never applied: the client draws in 2D).

class CLumora;
class CLumoraGL3DCamera;

namespace lumora {
class CLumoraGraphics;
class CLumoraMutableImage;
} // namespace lumora

class CLumoraGlRenderer
{
public:
    CLumoraGlRenderer() : m_graphics(nullptr), m_owner(nullptr), m_camera(nullptr) {}

    // Smooth shading, no depth test, culling on, nicest perspective, a
    // 480 x 320 viewport, no lighting or blending, identity projection, the
    // model-view stack pushed and popped 100 times; always true.
    bool Init(CLumora* owner, lumora::CLumoraMutableImage* image);
    bool InvertAspect(CLumora* owner, lumora::CLumoraMutableImage* image) { return Init(owner, image); }
    void SetCamera(const CLumoraGL3DCamera* camera) { m_camera = camera; }
    const CLumoraGL3DCamera* GetCamera() const { return m_camera; }
    CLumora* GetOwner() const { return m_owner; }
    void PerspectiveCorrection(bool on);
    void BackFaceCulling(bool on);

private:
    [[maybe_unused]] lumora::CLumoraGraphics* m_graphics;
    CLumora* m_owner;
    const CLumoraGL3DCamera* m_camera;
};
