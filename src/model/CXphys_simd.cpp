// The vector kernels of the protein search, one instantiation of
// CXphys_simd_body.inc per instruction set. Only the function itself carries
// the target attribute, so the rest of the model stays baseline x86-64 code
// and the kernels may be compiled on any machine.

#include "model/CXphys_simd.h"

#if defined(__x86_64__) && defined(__GNUC__)

#include <immintrin.h>

namespace cx::search::detail {

// SSE2: two doubles per register; every x86-64 processor has it.
#define KERNEL_NAME SumColumnsSse2
#define TABLE_NAME LayerPgTableSse2
#define LAYER_PG LayerPgSse2
#define HYPERBOLA HyperbolaSse2
#define OBJECTIVE ObjectiveSse2
#define STORE _mm_storeu_pd
#define KERNEL_TARGET
#define VD __m128d
#define W 2
#define MASK __m128d
#define LOAD _mm_loadu_pd
#define SET1 _mm_set1_pd
#define ADD _mm_add_pd
#define SUB _mm_sub_pd
#define MUL _mm_mul_pd
#define DIV _mm_div_pd
#define SQRT _mm_sqrt_pd
#define MIN _mm_min_pd
#define TO_FLOAT_AND_BACK(x) _mm_cvtps_pd(_mm_cvtpd_ps(x))
#define CMPGT _mm_cmpgt_pd
#define CMPGE _mm_cmpge_pd
#define CMPLT _mm_cmplt_pd
#define CMPLE _mm_cmple_pd
#define BLEND(a, b, m) _mm_or_pd(_mm_and_pd((m), (b)), _mm_andnot_pd((m), (a)))
#define ZERO_WHERE(m, x) _mm_andnot_pd((m), (x))
#define MASK_OR _mm_or_pd
#define MASK_NONE _mm_setzero_pd()
#define MASK_ANY(m) (_mm_movemask_pd(m) != 0)
#define MASK_ALL(m) (_mm_movemask_pd(m) == 0x3)
#include "model/CXphys_simd_body.inc"

// AVX2: four doubles per register. The comparisons are the ordered,
// signalling ones of the C relational operators.
#define KERNEL_NAME SumColumnsAvx2
#define TABLE_NAME LayerPgTableAvx2
#define LAYER_PG LayerPgAvx2
#define HYPERBOLA HyperbolaAvx2
#define OBJECTIVE ObjectiveAvx2
#define STORE _mm256_storeu_pd
#define KERNEL_TARGET __attribute__((target("avx2")))
#define VD __m256d
#define W 4
#define MASK __m256d
#define LOAD _mm256_loadu_pd
#define SET1 _mm256_set1_pd
#define ADD _mm256_add_pd
#define SUB _mm256_sub_pd
#define MUL _mm256_mul_pd
#define DIV _mm256_div_pd
#define SQRT _mm256_sqrt_pd
#define MIN _mm256_min_pd
#define TO_FLOAT_AND_BACK(x) _mm256_cvtps_pd(_mm256_cvtpd_ps(x))
#define CMPGT(a, b) _mm256_cmp_pd((a), (b), _CMP_GT_OS)
#define CMPGE(a, b) _mm256_cmp_pd((a), (b), _CMP_GE_OS)
#define CMPLT(a, b) _mm256_cmp_pd((a), (b), _CMP_LT_OS)
#define CMPLE(a, b) _mm256_cmp_pd((a), (b), _CMP_LE_OS)
#define BLEND(a, b, m) _mm256_blendv_pd((a), (b), (m))
#define ZERO_WHERE(m, x) _mm256_andnot_pd((m), (x))
#define MASK_OR _mm256_or_pd
#define MASK_NONE _mm256_setzero_pd()
#define MASK_ANY(m) (_mm256_movemask_pd(m) != 0)
#define MASK_ALL(m) (_mm256_movemask_pd(m) == 0xF)
#include "model/CXphys_simd_body.inc"

// AVX-512F: eight doubles per register, comparisons into mask registers.
// GCC 12's own AVX-512 headers start some conversions from an undefined
// register and warn about it; the warning concerns their code, not this one.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#define KERNEL_NAME SumColumnsAvx512
#define TABLE_NAME LayerPgTableAvx512
#define LAYER_PG LayerPgAvx512
#define HYPERBOLA HyperbolaAvx512
#define OBJECTIVE ObjectiveAvx512
#define STORE _mm512_storeu_pd
#define KERNEL_TARGET __attribute__((target("avx512f")))
#define VD __m512d
#define W 8
#define MASK __mmask8
#define LOAD _mm512_loadu_pd
#define SET1 _mm512_set1_pd
#define ADD _mm512_add_pd
#define SUB _mm512_sub_pd
#define MUL _mm512_mul_pd
#define DIV _mm512_div_pd
#define SQRT _mm512_sqrt_pd
#define MIN _mm512_min_pd
#define TO_FLOAT_AND_BACK(x) _mm512_cvtps_pd(_mm512_cvtpd_ps(x))
#define CMPGT(a, b) _mm512_cmp_pd_mask((a), (b), _CMP_GT_OS)
#define CMPGE(a, b) _mm512_cmp_pd_mask((a), (b), _CMP_GE_OS)
#define CMPLT(a, b) _mm512_cmp_pd_mask((a), (b), _CMP_LT_OS)
#define CMPLE(a, b) _mm512_cmp_pd_mask((a), (b), _CMP_LE_OS)
#define BLEND(a, b, m) _mm512_mask_blend_pd((m), (a), (b))
#define ZERO_WHERE(m, x) _mm512_maskz_mov_pd(__mmask8(~(m)), (x))
#define MASK_OR(a, b) __mmask8((a) | (b))
#define MASK_NONE __mmask8(0)
#define MASK_ANY(m) ((m) != 0)
#define MASK_ALL(m) ((m) == 0xFF)
#include "model/CXphys_simd_body.inc"
#pragma GCC diagnostic pop

} // namespace cx::search::detail

#endif
