/*
 * Lets callers build material types from vertex and pixel programs through two groups of
 * operations: one takes an entry point and a compile target for each program, the other takes
 * neither. Both groups accept the programs as strings, as file names or as file objects, and end
 * with the same callback, base material and user number. Everything here is a pure declaration, so
 * the implementing class decides how a program is compiled.
 */
#pragma once

#include "core/vuzTypes.h"
#include "video/SMaterial.h"

namespace vuz {
namespace io {
class IReadFile;
} // namespace io

namespace video {

class IShaderConstantSetCallBack;

// Compile targets of high-level vertex and pixel programs.
enum E_VERTEX_SHADER_TYPE : s32 {
    // Values run on from 0, so 2_a is 2 and 3_0 is 3; a target inserted in the middle would shift
    // those after it.
    EVST_VS_1_1 = 0,
    EVST_VS_2_0,
    EVST_VS_2_a,
    EVST_VS_3_0,
};

// Numbered apart from the vertex targets: 3_0 is 7 here but 3 there, so a number cannot be carried
// from one enum to the other.
enum E_PIXEL_SHADER_TYPE : s32 {
    EPST_PS_1_1 = 0,
    EPST_PS_1_2,
    EPST_PS_1_3,
    EPST_PS_1_4,
    EPST_PS_2_0,
    EPST_PS_2_a,
    EPST_PS_2_b,
    EPST_PS_3_0,
};

// Material types made from shader programs. Each operation returns the new
// material type id, or -1 when the driver cannot make it; the fixed-function
// drivers of this engine always give -1.
class IGPUProgrammingServices
{
public:
    virtual ~IGPUProgrammingServices() {}

    // The vertex and pixel strings share one type, so swapping them still compiles; only the two
    // target enums make the compiler reject a mixed-up order.
    virtual s32 addHighLevelShaderMaterial(const c8* vertexShaderProgram, const c8* vertexShaderEntryPointName,
                                           E_VERTEX_SHADER_TYPE vsCompileTarget, const c8* pixelShaderProgram,
                                           const c8* pixelShaderEntryPointName, E_PIXEL_SHADER_TYPE psCompileTarget,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;

    // Missing files are logged and give -1; a null name means no program of that kind.
    virtual s32 addHighLevelShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                                    const c8* vertexShaderEntryPointName,
                                                    E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                    const c8* pixelShaderProgramFileName,
                                                    const c8* pixelShaderEntryPointName,
                                                    E_PIXEL_SHADER_TYPE psCompileTarget,
                                                    IShaderConstantSetCallBack* callback,
                                                    E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    // Differs from the overload above only in the two program parameters. A call with a literal
    // nullptr for both is ambiguous, so at least one argument must have a pointer type.
    virtual s32 addHighLevelShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram,
                                                    const c8* vertexShaderEntryPointName,
                                                    E_VERTEX_SHADER_TYPE vsCompileTarget,
                                                    io::IReadFile* pixelShaderProgram,
                                                    const c8* pixelShaderEntryPointName,
                                                    E_PIXEL_SHADER_TYPE psCompileTarget,
                                                    IShaderConstantSetCallBack* callback,
                                                    E_MATERIAL_TYPE baseMaterial, s32 userData) = 0;

    virtual s32 addShaderMaterial(const c8* vertexShaderProgram, const c8* pixelShaderProgram,
                                  IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                  s32 userData) = 0;

    virtual s32 addShaderMaterialFromFiles(io::IReadFile* vertexShaderProgram, io::IReadFile* pixelShaderProgram,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;

    // Has the same parameter types as addShaderMaterial, so only the method name tells whether the
    // strings are file names or the programs themselves.
    virtual s32 addShaderMaterialFromFiles(const c8* vertexShaderProgramFileName,
                                           const c8* pixelShaderProgramFileName,
                                           IShaderConstantSetCallBack* callback, E_MATERIAL_TYPE baseMaterial,
                                           s32 userData) = 0;
};

} // namespace video
} // namespace vuz
