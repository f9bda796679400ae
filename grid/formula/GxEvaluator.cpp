// Call flow of one evaluation:
//   _gx_eval_cell -> _gx_evaluate -> evalNode (recursive over the node tree, at most 200 nodes deep)
//     operators -> toNumber / toInteger / deref -> the cell store
//     calls     -> argument frame -> the descriptor's routine (may raise, may evaluate lazy arguments)
//   _gx_raise_error throws Raised while the guard is set; _gx_evaluate catches it and makes an error item.
#include "grid/formula/GxEvaluator.h"

#include "grid/formula/GxEngineState.h"
#include "grid/formula/GxExprText.h"
#include "grid/formula/GxMemory.h"
#include "grid/formula/GxRecalc.h"
#include "grid/formula/GxReference.h"
#include "grid/formula/GxSheet.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Thrown by _gx_raise_error only while the guard is 255, and caught only by _gx_evaluate and
// _gx_offset_target.
struct Raised {};

// Owns the text of an item while it is being worked on, so that a raised error frees it.
class Item {
public:
    Item() = default;
    explicit Item(const GX_ITEM& it) : it_(it) {}
    // The source is left EMPTY, so exactly one Item frees a given text.
    Item(Item&& o) noexcept : it_(o.it_) { o.it_.kind = GX_ITEM_EMPTY; }
    Item& operator=(Item&& o) noexcept {
        if (this != &o) {
            reset();
            it_ = o.it_;
            o.it_.kind = GX_ITEM_EMPTY;
        }
        return *this;
    }
    ~Item() { reset(); }
    GX_ITEM* operator->() { return &it_; }
    GX_ITEM& get() { return it_; }
    // Hands ownership out: the returned copy keeps the text, and this Item becomes EMPTY so its
    // destructor frees nothing.
    GX_ITEM release() {
        GX_ITEM r = it_;
        it_.kind = GX_ITEM_EMPTY;
        return r;
    }
    void reset() { _gx_item_free(&it_); }

    static Item number(double v) {
        Item i;
        i.it_.kind = GX_ITEM_NUMBER;
        i.it_.number = v;
        return i;
    }
    static Item error(int32_t code, const char* detail = nullptr) {
        Item i;
        i.it_.kind = GX_ITEM_ERROR;
        i.it_.error.code = code;
        i.it_.error.detail = detail;
        return i;
    }
    static Item text(char* owned) {
        Item i;
        i.it_.kind = GX_ITEM_TEXT;
        i.it_.text = owned;
        return i;
    }

private:
    GX_ITEM it_;
};

GX_EVAL_STATE& st() { return *_gx_eval_state(); }

// Any sum, difference, product or quotient that reaches infinity or NaN raises 40, e.g. 1e308 *
// 10.
double finite(double v) {
    if (!std::isfinite(v)) _gx_raise_error(40, nullptr);
    return v;
}

Item evalNode(const GX_EXPR_NODE* nodes, uint16_t index);

double number(const GX_EXPR_NODE* nodes, uint16_t index) {
    Item i = evalNode(nodes, index);
    return _gx_item_to_number(&i.get(), st().sheet);
}

int32_t integer(const GX_EXPR_NODE* nodes, uint16_t index) {
    Item i = evalNode(nodes, index);
    return _gx_item_to_integer(&i.get(), st().sheet);
}

// Turns a reference into the value it names; an item that cannot be dereferenced raises the
// caller's code. Always returns true, because a failure throws.
bool derefOrRaise(Item& item, int code) {
    if (!_gx_deref(&item.get(), st().sheet)) _gx_raise_error(code, nullptr);
    // An operand that names an error passes that error on.
    if (item->kind == GX_ITEM_ERROR) _gx_raise_error(item->error.code, item->error.detail);
    return true;
}

Item compare(const GX_EXPR_NODE& n, const GX_EXPR_NODE* nodes) {
    // Indexed by op - GX_OP_EQ, so the six comparison operators must stay consecutive in this
    // order.
    static const int kFailCodes[] = {94, 90, 93, 96, 92, 95}; // ==, !=, <, >, <=, >=
    const uint32_t op = n.p.op;
    const int failCode = kFailCodes[op - GX_OP_EQ];
    Item a = evalNode(nodes, n.a);
    Item b = evalNode(nodes, n.b);
    derefOrRaise(a, failCode);
    derefOrRaise(b, failCode);
    int result = 0;
    const bool aText = a->kind == GX_ITEM_TEXT, bText = b->kind == GX_ITEM_TEXT;
    // Any mismatch, including empty against number, lands here: "abc" < 5 gives 1 and "abc" > 5
    // gives 0.
    if (a->kind != b->kind) {
        // Texts sort below numbers.
        switch (op) {
        case GX_OP_EQ: result = 0; break;
        case GX_OP_NE: result = 1; break;
        case GX_OP_LT: case GX_OP_LE: result = aText; break;
        default: result = !aText; break;
        }
    } else if (aText && bText) {
        // Whole texts, without their trailing blanks.
        int c = _gx_trimmed(a->text).compare(_gx_trimmed(b->text));
        switch (op) {
        case GX_OP_EQ: result = c == 0; break;
        case GX_OP_NE: result = c != 0; break;
        case GX_OP_LT: result = c < 0; break;
        case GX_OP_GT: result = c > 0; break;
        case GX_OP_LE: result = c <= 0; break;
        default: result = c >= 0; break;
        }
    } else {
        // Two numbers (or two empty results, which compare equal).
        double x = a->kind == GX_ITEM_NUMBER ? a->number : 0.0;
        double y = b->kind == GX_ITEM_NUMBER ? b->number : 0.0;
        switch (op) {
        case GX_OP_EQ: result = x == y; break;
        case GX_OP_NE: result = !(x == y); break;
        case GX_OP_LT: result = x < y; break;
        case GX_OP_GT: result = x > y; break;
        case GX_OP_LE: result = x <= y; break;
        default: result = x >= y; break;
        }
    }
    return Item::number(result);
}

// Serves the & operator: two texts are joined, two numbers are combined as a bitwise AND of their
// integers (6 & 3 gives 2), and mixed kinds raise 140.
Item concat(const GX_EXPR_NODE& n, const GX_EXPR_NODE* nodes) {
    Item a = evalNode(nodes, n.a);
    Item b = evalNode(nodes, n.b);
    derefOrRaise(a, 91);
    derefOrRaise(b, 91);
    if (a->kind != b->kind) _gx_raise_error(140, nullptr);
    if (a->kind == GX_ITEM_NUMBER) {
        int32_t x = _gx_item_to_integer(&a.get(), st().sheet);
        int32_t y = _gx_item_to_integer(&b.get(), st().sheet);
        return Item::number(double(x & y));
    }
    if (a->kind != GX_ITEM_TEXT) _gx_raise_error(91, nullptr);
    size_t la = std::strlen(a->text), lb = std::strlen(b->text);
    // The joined text must stay under 512 characters: 300 + 211 is accepted, 300 + 212 raises 150.
    if (la + lb >= 512) _gx_raise_error(150, nullptr);
    char* out = static_cast<char*>(_gx_alloc(la + lb + 1));
    std::memcpy(out, a->text, la);
    std::memcpy(out + la, b->text, lb + 1);
    return Item::text(out);
}

Item evalOperator(const GX_EXPR_NODE& n, const GX_EXPR_NODE* nodes) {
    switch (n.p.op) {
    // The left operand is evaluated first, so its errors win over those of the right.
    case GX_OP_ADD: { double a = number(nodes, n.a); return Item::number(finite(a + number(nodes, n.b))); }
    case GX_OP_SUB: { double a = number(nodes, n.a); return Item::number(finite(a - number(nodes, n.b))); }
    case GX_OP_PLUS: return Item::number(number(nodes, n.b));
    case GX_OP_NEG: return Item::number(-number(nodes, n.b));
    case GX_OP_MUL: { double a = number(nodes, n.a); return Item::number(finite(a * number(nodes, n.b))); }
    case GX_OP_DIV: {
        double a = number(nodes, n.a);
        double b = number(nodes, n.b);
        if (b == 0.0) _gx_raise_error(70, nullptr);
        return Item::number(finite(a / b));
    }
    case GX_OP_POW: {
        double a = number(nodes, n.a);
        double b = number(nodes, n.b);
        // errno is cleared so that only an EDOM set by this pow call is seen.
        errno = 0;
        double r = std::pow(a, b);
        // A result too small for a double (ERANGE with 0 or a denormal) is that small number, not an error;
        // a domain error, a pole and an overflow are.
        if (errno == EDOM || !std::isfinite(r)) _gx_raise_error(70, nullptr);
        return Item::number(r);
    }
    case GX_OP_MOD: {
        int32_t a = integer(nodes, n.a);
        int32_t b = integer(nodes, n.b);
        if (b == 0) _gx_raise_error(122, nullptr);
        // The smallest integer by -1 overflows; its remainder is 0.
        return Item::number(b == -1 ? 0.0 : double(a % b));
    }
    case GX_OP_AND: {
        // Short-circuits: when the left side decides the result, the right side is never
        // evaluated, so its errors are not raised.
        if (number(nodes, n.a) == 0.0) return Item::number(0);
        return Item::number(number(nodes, n.b) != 0.0 ? 1 : 0);
    }
    case GX_OP_OR: {
        if (number(nodes, n.a) != 0.0) return Item::number(1);
        return Item::number(number(nodes, n.b) != 0.0 ? 1 : 0);
    }
    case GX_OP_NOT: return Item::number(number(nodes, n.b) == 0.0 ? 1 : 0);
    case GX_OP_BITAND: return concat(n, nodes);
    case GX_OP_BITOR: { int32_t a = integer(nodes, n.a); return Item::number(double(a | integer(nodes, n.b))); }
    case GX_OP_XOR: { int32_t a = integer(nodes, n.a); return Item::number(double(a ^ integer(nodes, n.b))); }
    case GX_OP_BITNOT: return Item::number(double(~integer(nodes, n.b)));
    case GX_OP_SHL: {
        int32_t a = integer(nodes, n.a);
        int32_t b = integer(nodes, n.b);
        // The shift count keeps only its low five bits (33 shifts by 1), and the shift is done
        // unsigned before converting back.
        return Item::number(double(int32_t(uint32_t(a) << (uint32_t(b) & 31u))));
    }
    case GX_OP_SHR: {
        int32_t a = integer(nodes, n.a);
        int32_t b = integer(nodes, n.b);
        return Item::number(double(a >> (uint32_t(b) & 31u)));
    }
    case GX_OP_EQ: case GX_OP_NE: case GX_OP_LT: case GX_OP_GT: case GX_OP_LE: case GX_OP_GE:
        return compare(n, nodes);
    case GX_OP_COND: {
        double c = number(nodes, n.a);
        // The right child is a pair node whose a and b hold the true and false branches; only the
        // chosen one is evaluated.
        const GX_EXPR_NODE& br = nodes[n.b];
        return evalNode(nodes, c != 0.0 ? br.a : br.b);
    }
    // Both ends must be single-cell references; the range takes its top-left from the first and
    // its bottom-right from the second's top-left cell, then _gx_range_normalize adjusts it.
    case GX_OP_RANGE: {
        Item a = evalNode(nodes, n.a);
        Item b = evalNode(nodes, n.b);
        if (a->kind != GX_ITEM_CELLREF || b->kind != GX_ITEM_CELLREF) _gx_raise_error(141, nullptr);
        Item r;
        r->kind = GX_ITEM_RANGE;
        GX_RANGE range = a->range;
        range.set(GX_RANGE::kSingle, false);
        range.setBottom(uint32_t(b->range.top()));
        range.setRight(uint32_t(b->range.left()));
        _gx_range_normalize(&range);
        r->range = range;
        return r;
    }
    // 50% gives 0.5.
    case GX_OP_PERCENT: return Item::number(finite(number(nodes, n.b) * 0.01));
    case GX_OP_ERROR: return Item::error(89);
    // An unknown operator raises 278; the empty return is only reached if the raise did not throw.
    default: _gx_raise_error(278, nullptr); return Item();
    }
}

// The argument frame of one call: its texts are freed however the call ends, and the caller's frame (of an
// enclosing call) is current again afterwards.
struct FrameScope {
    GX_ITEM* frame;
    GX_ITEM* previous;
    // The enclosing frame is captured before this frame is installed, so nested calls made while
    // evaluating arguments still see the caller's frame.
    explicit FrameScope(GX_ITEM* f) : frame(f), previous(_gx_get_arg_frame()) {}
    ~FrameScope() {
        for (int i = 1; i <= frame[0].header.count; ++i) _gx_item_free(&frame[i]);
        frame[0].header.count = 0;
        _gx_set_arg_frame(previous);
    }
};

// Builds the argument frame, runs the descriptor's routine with it, then makes sure a text result
// owns its own storage before the arguments are freed.
Item evalCall(const GX_EXPR_NODE& n, const GX_EXPR_NODE* nodes) {
    const GX_FUNCTION_DESC* d = n.p.func;
    if (!d) _gx_raise_error(227, nullptr);
    // Room for the parser's limit of 100 arguments after the header.
    GX_ITEM frame[GX_MAX_ARGS + 1];
    frame[0].kind = GX_ITEM_HEADER;
    frame[0].header.count = 0;
    FrameScope scope(frame);
    // Arguments form a chain of link nodes: each link's a is the argument expression and its b the
    // next link, up to GX_NO_NODE.
    for (uint16_t l = n.b; l != GX_NO_NODE; l = nodes[l].b) {
        if (frame[0].header.count >= GX_MAX_ARGS) _gx_raise_error(160, nullptr);
        const GX_EXPR_NODE& link = nodes[l];
        Item arg;
        // A lazy argument is not evaluated here; the routine can evaluate it later through
        // _gx_evaluate_lazy.
        if (link.flags & GX_NF_LAZY) {
            arg->kind = GX_ITEM_LAZY;
            arg->lazy.nodes = nodes;
            arg->lazy.index = link.a;
        } else {
            arg = evalNode(nodes, link.a);
            // Parameters of type 2 or lower are coerced to numbers: a text goes through atof (so
            // "12abc" gives 12 and "abc" gives 0), an error is passed on, and any other kind
            // raises 128.
            if (link.p.link.type <= 2 && arg->kind != GX_ITEM_NUMBER && _gx_deref(&arg.get(), st().sheet)) {
                if (arg->kind == GX_ITEM_TEXT) arg = Item::number(std::atof(arg->text));
                else if (arg->kind == GX_ITEM_ERROR) _gx_raise_error(arg->error.code, arg->error.detail);
                else if (arg->kind != GX_ITEM_NUMBER) _gx_raise_error(128, nullptr);
            }
        }
        int k = ++frame[0].header.count;
        frame[k] = arg.release();
    }
    // The frame becomes current only after all arguments are built, just before the routine runs.
    _gx_set_arg_frame(frame);
    st().functionName = d->name;
    if (d->noCall || !d->routine) _gx_raise_error(166, nullptr);
    Item result;
    d->routine(&result.get(), frame);
    // Reached only if the routine did not throw, so an error code it recorded without raising is
    // cleared.
    st().errorCode = 0;
    st().errorDetail = nullptr;
    // A text result may be an argument's text, which the frame's release frees: keep a copy of its own.
    if (result->kind == GX_ITEM_TEXT) {
        char* copy = _gx_string_dup(result->text ? result->text : "");
        // If the result points at an argument's text, it is marked EMPTY so that replacing it does
        // not free text the frame still owns.
        for (int i = 1; i <= frame[0].header.count; ++i)
            if (frame[i].kind == GX_ITEM_TEXT && frame[i].text == result->text) result->kind = GX_ITEM_EMPTY;
        result = Item::text(copy);
    } else if (result->kind == GX_ITEM_NUMBER) {
        finite(result->number);
    }
    // Frees the arguments now; the FrameScope destructor then finds a count of 0 and restores the
    // enclosing frame.
    _gx_release_arg_frame();
    return result;
}

// Yields a reference to the cell at the current cell plus the truncated row and column offsets:
// from row 5, an offset of 2.7 gives row 7 and -1.5 gives row 4.
Item evalOffset(const GX_EXPR_NODE& n, const GX_EXPR_NODE* nodes) {
    int64_t row = st().row, col = st().col;
    auto offset = [&](uint16_t index) -> int64_t {
        if (index == GX_NO_NODE) return 0;
        double v = number(nodes, index);
        // Offsets of 1e9 or more in size, and NaN, raise 110 before truncation to an integer.
        if (!(std::fabs(v) < 1e9)) _gx_raise_error(110, nullptr);
        return int64_t(std::trunc(v));
    };
    row += offset(n.p.offset.rowExpr);
    col += offset(n.p.offset.colExpr);
    if (!gx_row_ok(row) || !gx_col_ok(col)) _gx_raise_error(110, nullptr);
    Item r;
    r->kind = GX_ITEM_CELLREF;
    _gx_make_cell_ref(&r->range, int32_t(row), int32_t(col), 0);
    return r;
}

// Turns one node into an owned item; a reference stays a reference until an operator or the caller
// dereferences it.
Item evalNode(const GX_EXPR_NODE* nodes, uint16_t index) {
    if (index == GX_NO_NODE) _gx_raise_error(274, nullptr);
    const GX_EXPR_NODE& n = nodes[index];
    switch (n.kind) {
    case GX_NODE_OPERATOR: return evalOperator(n, nodes);
    case GX_NODE_NUMBER: return Item::number(n.p.number);
    // The literal is copied so the item owns text it can free without touching the node tree.
    case GX_NODE_STRING: return Item::text(_gx_string_dup(n.p.text ? n.p.text : ""));
    case GX_NODE_CELL: {
        Item r;
        r->kind = GX_ITEM_CELLREF;
        r->range = n.p.range;
        return r;
    }
    case GX_NODE_RANGE: {
        Item r;
        r->kind = GX_ITEM_RANGE;
        r->range = n.p.range;
        return r;
    }
    case GX_NODE_NAMETEXT: _gx_raise_error(283, nullptr); break;
    case GX_NODE_NAMEDCELL:
    // Named cells and ranges must already have a resolved name; an unresolved one raises 283.
    case GX_NODE_NAMEDRANGE: {
        if (!n.p.name) _gx_raise_error(283, nullptr);
        Item r;
        r->kind = n.kind == GX_NODE_NAMEDCELL ? GX_ITEM_CELLREF : GX_ITEM_RANGE;
        r->range = n.p.name->range;
        return r;
    }
    case GX_NODE_CALL: return evalCall(n, nodes);
    case GX_NODE_OFFSET: return evalOffset(n, nodes);
    default: _gx_raise_error(284, nullptr); break;
    }
    return Item();
}

// Decides whether a new value equals the cell's stored one, so an unchanged result does not mark
// the cell changed. Error details are compared by pointer.
bool sameValue(const GX_CELL* cell, const GX_VALUE& v) {
    const int t = cell->valueType();
    switch (v.type) {
    case GX_VAL_ERROR:
        return t == GX_VAL_ERROR && cell->value.error.code == v.error.code &&
               cell->value.error.detail == v.error.detail;
    case GX_VAL_NUMBER: return t == GX_VAL_NUMBER && cell->value.number == v.number;
    case GX_VAL_TEXT: {
        size_t len = std::strlen(v.text);
        // Texts longer than 8 characters are stored as separate strings; shorter ones sit inline,
        // zero-padded to 8 bytes, so "abc" is compared as "abc" plus five zero bytes.
        if (len > 8) return t == GX_VAL_TEXT && std::strcmp(cell->value.text, v.text) == 0;
        char inl[8] = {};
        std::memcpy(inl, v.text, len);
        return t == GX_VAL_INLINE && std::memcmp(cell->value.inl, inl, 8) == 0;
    }
    default: return false;
    }
}

} // namespace

GX_EVAL_STATE* _gx_eval_state() {
    // Never destroyed: a thread may still evaluate while another ends the process. The engine is built into
    // no library a host unloads.
    static auto& state = *new GX_EVAL_STATE;
    return &state;
}

void _gx_item_free(GX_ITEM* item) {
    if (item && item->kind == GX_ITEM_TEXT) {
        _gx_free(item->text);
        item->text = nullptr;
        item->kind = GX_ITEM_EMPTY;
    }
}

// Outside an evaluation it only records the code and detail and returns, so every caller follows
// it with a return of its own.
void _gx_raise_error(int32_t code, const char* detail) {
    GX_EVAL_STATE& s = st();
    s.errorCode = code;
    s.errorDetail = detail;
    if (s.guard == 255) throw Raised{};
}

// Evaluates one expression for the cell at row and column, turning any raised error or allocation
// failure into an error item. Nested calls are allowed because the whole state is saved and
// restored.
GX_ITEM _gx_evaluate(int sheet, int32_t row, int32_t col, const GX_EXPR_NODE* nodes, uint16_t root) {
    GX_EVAL_STATE& s = st();
    GX_EVAL_STATE saved = s;
    // Scratch space for routines during this evaluation; it lives on the stack only until the call
    // returns.
    char work[512] = {};
    s.sheet = sheet;
    s.row = row;
    s.col = col;
    s.workBuffer = work;
    s.errorCode = 0;
    s.errorDetail = nullptr;
    s.functionName = nullptr;
    s.frame = nullptr;
    for (auto& t : s.temps) t = nullptr;
    s.guard = 255;
    GX_ITEM result;
    try {
        Item r = evalNode(nodes, root);
        // The value of a formula that is just a reference is the value of the cell it names.
        if (r->kind == GX_ITEM_CELLREF) _gx_deref(&r.get(), sheet);
        result = r.release();
    } catch (const Raised&) {
        // The code and detail were stored by _gx_raise_error just before it threw.
        result = Item::error(s.errorCode, s.errorDetail).release();
    } catch (const std::bad_alloc&) {
        s.errorCode = 5;
        result = Item::error(5).release();
    }
    s.guard = 0;
    // Temporaries registered during this evaluation are freed whether it succeeded or failed.
    for (auto& t : s.temps) {
        _gx_free(t);
        t = nullptr;
    }
    // The code is published to the engine state before the evaluation state is restored, so
    // callers can read it afterwards.
    _gx_set_error_flag(s.errorCode != 0);
    _gx_set_error_code(s.errorCode);
    s = saved;
    return result;
}

// Evaluates an expression for its target cell without producing an error value: it returns 1 and
// fills row and col only when the result is a single-cell reference, and returns 0 on any other
// result or error.
int _gx_offset_target(int sheet, const GX_CELL* cell, const GX_EXPR_NODE* nodes, uint16_t index, int32_t* row,
                      int32_t* col) {
    GX_EVAL_STATE& s = st();
    GX_EVAL_STATE saved = s;
    char work[512] = {};
    s.sheet = sheet;
    s.row = cell->row;
    s.col = cell->col;
    s.workBuffer = work;
    s.errorCode = 0;
    s.frame = nullptr;
    for (auto& t : s.temps) t = nullptr;
    s.guard = 255;
    int ok = 0;
    try {
        Item r = evalNode(nodes, index);
        if (r->kind == GX_ITEM_CELLREF) {
            *row = r->range.top();
            *col = r->range.left();
            ok = 1;
        }
    } catch (const Raised&) {
    } catch (const std::bad_alloc&) {
    }
    s.guard = 0;
    for (auto& t : s.temps) _gx_free(t);
    s = saved;
    return ok;
}

// Must be called while a routine runs, since the item points into the caller's node tree; an error
// in the argument propagates to the enclosing evaluation.
GX_ITEM _gx_evaluate_lazy(const GX_ITEM* lazy) {
    if (!lazy || lazy->kind != GX_ITEM_LAZY) {
        _gx_raise_error(98, nullptr);
        return GX_ITEM();
    }
    return evalNode(lazy->lazy.nodes, lazy->lazy.index).release();
}

// Takes the first free slot; returns 0 when all slots are in use, and the caller then stays
// responsible for freeing the block.
int _gx_register_temp(void* tracked) {
    for (auto& t : st().temps)
        if (!t) {
            t = tracked;
            return 1;
        }
    return 0;
}

// Replaces a cell reference with the value of the cell it names. Returns 1 when the item now holds
// a usable value and 0 for errors (outside an evaluation), ranges and other kinds.
int _gx_deref(GX_ITEM* item, int sheet) {
    switch (item->kind) {
    case GX_ITEM_NUMBER:
    case GX_ITEM_TEXT:
        return 1;
    case GX_ITEM_CELLREF: {
        const GX_CELL* c = _gx_find_cell(sheet, item->range.top(), item->range.left());
        const int t = c ? c->valueType() : GX_VAL_NONE;
        // A missing cell, a placeholder or a cell without a value reads as 0 when the sheet's
        // blanksZero is set, and otherwise as error 60.
        if (!c || c->kind() == GX_KIND_PLACEHOLDER || t == GX_VAL_NONE) {
            if (_gx_sheet_get(sheet)->blanksZero) {
                item->kind = GX_ITEM_NUMBER;
                item->number = 0;
            } else {
                item->kind = GX_ITEM_ERROR;
                item->error.code = 60;
                item->error.detail = nullptr;
            }
        } else if (t == GX_VAL_EMPTY) {
            item->kind = GX_ITEM_EMPTY;
        } else if (t == GX_VAL_ERROR) {
            // During an evaluation a cell holding an error raises 133; outside one it reads as
            // error 60.
            if (st().guard == 255) _gx_raise_error(133, nullptr);
            item->kind = GX_ITEM_ERROR;
            item->error.code = 60;
            item->error.detail = nullptr;
        } else if (t == GX_VAL_NUMBER) {
            item->kind = GX_ITEM_NUMBER;
            item->number = c->value.number;
        } else {
            // Nine bytes: room for 8 inline characters and their terminator.
            char buf[9];
            const char* text = _gx_cell_text(c, buf);
            item->kind = GX_ITEM_TEXT;
            item->text = _gx_string_dup(text ? text : "");
        }
        return 1;
    }
    case GX_ITEM_ERROR:
        if (st().guard == 255) _gx_raise_error(item->error.code, item->error.detail);
        return 0;
    default:
        return 0;
    }
}

// A text converts only when it is empty and the sheet's blanksZero is set; any other text is freed
// and raises 128.
double _gx_item_to_number(GX_ITEM* item, int sheet) {
    switch (item->kind) {
    case GX_ITEM_NUMBER: return item->number;
    case GX_ITEM_CELLREF:
        _gx_deref(item, sheet);
        return item->kind == GX_ITEM_CELLREF ? 0.0 : _gx_item_to_number(item, sheet);
    case GX_ITEM_TEXT: {
        bool empty = item->text[0] == '\0';
        _gx_item_free(item);
        if (empty && _gx_sheet_get(sheet)->blanksZero) return 0.0;
        _gx_raise_error(128, nullptr);
        return 0.0;
    }
    case GX_ITEM_ERROR:
        _gx_raise_error(item->error.code, item->error.detail);
        return 0.0;
    default:
        _gx_raise_error(128, nullptr);
        return 0.0;
    }
}

// Accepts values strictly between -2147483649 and 4294967296, truncates them, and wraps to 32
// bits: 3000000000 gives -1294967296 and 4294967295 gives -1.
int32_t _gx_item_to_integer(GX_ITEM* item, int sheet) {
    switch (item->kind) {
    case GX_ITEM_NUMBER: {
        double v = item->number;
        if (!(v > -2147483649.0 && v < 4294967296.0)) {
            _gx_raise_error(136, nullptr);
            return 0;
        }
        return int32_t(uint32_t(int64_t(std::trunc(v))));
    }
    case GX_ITEM_CELLREF: {
        // An error in the named cell is raised by the dereference during an evaluation.
        _gx_deref(item, sheet);
        if (item->kind == GX_ITEM_NUMBER) return _gx_item_to_integer(item, sheet);
        // A referenced cell that is empty or holds text yields 0; its copied text is freed.
        _gx_item_free(item);
        return 0;
    }
    case GX_ITEM_ERROR:
        _gx_raise_error(item->error.code, item->error.detail);
        _gx_raise_error(128, nullptr);
        return 0;
    default:
        _gx_item_free(item);
        _gx_raise_error(128, nullptr);
        return 0;
    }
}

// The value shares the item's text rather than copying it, so the item must outlive the value;
// references become error 149.
GX_VALUE _gx_item_to_value(const GX_ITEM* item) {
    GX_VALUE v;
    switch (item->kind) {
    case GX_ITEM_NUMBER: v.type = GX_VAL_NUMBER; v.number = item->number; break;
    case GX_ITEM_TEXT: v.type = GX_VAL_TEXT; v.text = item->text; break;
    case GX_ITEM_RANGE:
    case GX_ITEM_CELLREF: v.type = GX_VAL_ERROR; v.error.code = 149; v.error.detail = nullptr; break;
    case GX_ITEM_EMPTY: v.type = GX_VAL_EMPTY; break;
    case GX_ITEM_ERROR: v.type = GX_VAL_ERROR; v.error.code = item->error.code; v.error.detail = item->error.detail; break;
    default: v.type = GX_VAL_NONE; break;
    }
    return v;
}

void _gx_set_arg_frame(GX_ITEM* frame) { st().frame = frame; }
GX_ITEM* _gx_get_arg_frame() { return st().frame; }

// Frees the arguments of the current frame and leaves no frame current.
void _gx_release_arg_frame() {
    GX_ITEM* frame = st().frame;
    if (!frame) return;
    for (int i = 1; i <= frame[0].header.count; ++i) _gx_item_free(&frame[i]);
    frame[0].header.count = 0;
    st().frame = nullptr;
}

// Returns 0 when the cell has no formula and 1 after evaluating it; the value is stored and the
// cell flagged changed only when it differs from the stored one.
int _gx_eval_cell(int sheet, GX_CELL* cell) {
    if (!cell || !cell->expr || !cell->expr->nodes) return 0;
    GX_ITEM r = _gx_evaluate(sheet, cell->row, cell->col, cell->expr->nodes, cell->expr->root);
    GX_VALUE v = _gx_item_to_value(&r);
    bool changed = false;
    try {
        if (v.type == GX_VAL_EMPTY) {
            // Setting the type to empty does not count as a change.
            cell->setValueType(GX_VAL_EMPTY);
        } else if (v.type == GX_VAL_ERROR || v.type == GX_VAL_NUMBER || v.type == GX_VAL_TEXT) {
            if (!sameValue(cell, v)) {
                _gx_cell_set_value(cell, &v);
                changed = true;
            }
            // Reports at most one cell error for each time the sheet's reportPending is set.
            if (v.type == GX_VAL_ERROR && _gx_sheet_get(sheet)->reportPending) {
                _gx_report_cell_error(sheet, cell);
                _gx_sheet_get(sheet)->reportPending = 0;
            }
        }
    } catch (const std::bad_alloc&) {
        // No room for the text: the cell shows "out of memory" instead.
        GX_VALUE oom;
        oom.type = GX_VAL_ERROR;
        oom.error.code = 5;
        _gx_cell_set_value(cell, &oom);
        changed = true;
    }
    // Freed last because v.text points into r.
    _gx_item_free(&r);
    if (changed) cell->flags |= GX_CF_CHANGED;
    return 1;
}

// Returns 1 when there is no constraint or it holds; only a result of exactly number 0 counts as a
// violation, so an error or text result passes.
int _gx_check_constraint(int sheet, GX_CELL* cell) {
    if (!cell || !cell->expr || !cell->expr->nodes || cell->expr->constraintRoot == GX_NO_NODE) return 1;
    GX_ITEM r = _gx_evaluate(sheet, cell->row, cell->col, cell->expr->nodes, cell->expr->constraintRoot);
    const bool violated = r.kind == GX_ITEM_NUMBER && r.number == 0.0;
    _gx_item_free(&r);
    const bool was = (cell->flags & GX_CF_VIOLATED) != 0;
    if (violated) cell->flags |= GX_CF_VIOLATED;
    else cell->flags &= ~GX_CF_VIOLATED;
    // The cell is flagged changed only when its violation state flips.
    if (was != violated) cell->flags |= GX_CF_CHANGED;
    return violated ? 0 : 1;
}
