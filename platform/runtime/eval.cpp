#include "platform/runtime/eval.h"

#include <array>
#include <cmath>
#include <list>
#include <memory>
#include <optional>
#include <span>
#include <unordered_map>

#include "platform/runtime/call_stack.h"
#include "platform/runtime/dates.h"
#include "platform/runtime/error.h"
#include "platform/runtime/routines.h"
#include "platform/runtime/settings.h"
#include "platform/runtime/text.h"
#include "platform/runtime/variables.h"

namespace rt {

// ---------------------------------------------------------------------------------------------
// Comparisons

namespace {

[[noreturn]] void type_error(int sub_code, std::string_view op) {
  fail(kErrArg, sub_code, "Argument error", std::string(op));
}

}  // namespace

int text_order(std::string_view l, std::string_view r, bool exact) {
  if (!exact && r.size() < l.size()) l = l.substr(0, r.size());
  return order(l.compare(r), 0);
}

bool begins_with_equal(const Value& a, const Value& b) {
  if (a.type() != b.type()) {
    if (a.is_nil() || b.is_nil()) return false;
    type_error(1071, "=");
  }
  switch (a.type()) {
    case Type::Nil:
      return true;
    case Type::Logical:
      return a.logical() == b.logical();
    case Type::Number:
      return a.number() == b.number();
    case Type::Text:
      return text_equal(a.text(), b.text(), settings().exact);
    case Type::Date:
      return a.date() == b.date();
    default:
      return same(a, b);
  }
}

bool exact_equal(const Value& a, const Value& b) {
  if (a.type() != b.type()) {
    if (a.is_nil() || b.is_nil()) return false;
    type_error(1070, "==");
  }
  if (a.is_text()) return a.text() == b.text();
  if (a.is_number()) return a.number() == b.number();
  if (a.is_date()) return a.date() == b.date();
  if (a.is_logical()) return a.logical() == b.logical();
  return same(a, b);
}

int compare(const Value& a, const Value& b) {
  if (a.type() != b.type()) type_error(1073, "<");
  switch (a.type()) {
    case Type::Number:
      return order(a.number(), b.number());
    case Type::Date:
      return order(a.date(), b.date());
    case Type::Logical:
      return order(a.logical(), b.logical());
    case Type::Text:
      return text_order(a.text(), b.text(), settings().exact);
    default:
      type_error(1073, "<");
  }
}

// ---------------------------------------------------------------------------------------------
// Parsing

namespace {

enum class Tok {
  End,
  Number,
  Text,
  Name,
  Logical,
  Nil,
  Op,
  LParen,
  RParen,
  Comma,
  LBrace,
  RBrace,
  Arrow
};

struct Token {
  Tok kind = Tok::End;
  std::string text;  // the name upper-cased, the text's contents, or the operator
  double number = 0;
  bool logical = false;
};

[[noreturn]] void syntax_error(std::string_view text, std::string_view why) {
  fail(kErrSyntax, 1449, "Syntax error", std::string(why) + ": " + std::string(text));
}

bool name_char(char c, bool first) {
  return c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (!first && c >= '0' && c <= '9');
}

std::vector<Token> tokenize(std::string_view s) {
  std::vector<Token> out;
  size_t i = 0;
  while (i < s.size()) {
    char c = s[i];
    if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
      ++i;
      continue;
    }
    Token t;
    if ((c >= '0' && c <= '9') ||
        (c == '.' && i + 1 < s.size() && s[i + 1] >= '0' && s[i + 1] <= '9')) {
      size_t j = i;
      while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      if (j < s.size() && s[j] == '.' && j + 1 < s.size() && s[j + 1] >= '0' && s[j + 1] <= '9') {
        ++j;
        while (j < s.size() && s[j] >= '0' && s[j] <= '9') ++j;
      }
      t.kind = Tok::Number;
      t.number = std::strtod(std::string(s.substr(i, j - i)).c_str(), nullptr);
      if (std::isinf(t.number)) syntax_error(s, "number too large");
      i = j;
    } else if (c == '"' || c == '\'') {
      size_t j = s.find(c, i + 1);
      if (j == std::string_view::npos) syntax_error(s, "unterminated text");
      t.kind = Tok::Text;
      t.text = std::string(s.substr(i + 1, j - i - 1));
      i = j + 1;
    } else if (name_char(c, true)) {
      size_t j = i;
      while (j < s.size() && name_char(s[j], false)) ++j;
      t.kind = Tok::Name;
      t.text = upper(s.substr(i, j - i));
      if (t.text == "NIL") t.kind = Tok::Nil;
      i = j;
    } else if (c == '.') {
      // .T. .F. .Y. .N. .AND. .OR. .NOT.
      size_t j = s.find('.', i + 1);
      std::string word = j == std::string_view::npos ? "" : upper(s.substr(i + 1, j - i - 1));
      if (word == "T" || word == "Y" || word == "F" || word == "N") {
        t.kind = Tok::Logical;
        t.logical = word == "T" || word == "Y";
      } else if (word == "AND" || word == "OR" || word == "NOT") {
        t.kind = Tok::Op;
        t.text = word;
      } else {
        syntax_error(s, "unexpected '.'");
      }
      i = j + 1;
    } else if (c == '(') {
      t.kind = Tok::LParen, ++i;
    } else if (c == ')') {
      t.kind = Tok::RParen, ++i;
    } else if (c == ',') {
      t.kind = Tok::Comma, ++i;
    } else if (c == '{') {
      t.kind = Tok::LBrace, ++i;
    } else if (c == '}') {
      t.kind = Tok::RBrace, ++i;
    } else if (c == '-' && i + 1 < s.size() && s[i + 1] == '>') {
      t.kind = Tok::Arrow, i += 2;
    } else {
      static const char* kOps[] = {"==", "!=", "<>", "<=", ">=", "=", "#", "<",
                                   ">",  "$",  "+",  "-",  "*",  "/", "%", "!"};
      for (const char* op : kOps) {
        std::string_view o(op);
        if (s.substr(i, o.size()) == o) {
          t.kind = Tok::Op;
          t.text = std::string(o);
          i += o.size();
          break;
        }
      }
      if (t.kind != Tok::Op) syntax_error(s, std::string("unexpected '") + c + "'");
      if (t.text == "!") t.text = "NOT";
      if (t.text == "#" || t.text == "<>") t.text = "!=";
    }
    out.push_back(std::move(t));
  }
  out.push_back(Token{});
  return out;
}

struct Node;
using NodePtr = std::unique_ptr<Node>;

enum class NodeKind { Literal, Name, AliasField, Call, Unary, Binary, ListLit };

// Binary operators, resolved once when the text is parsed.
enum class BinOp { And, Or, Eq, ExactEq, Ne, Lt, Le, Gt, Ge, Contains, Add, Sub, Mul, Div, Mod };

constexpr std::pair<std::string_view, BinOp> kBinOps[] = {
    {"AND", BinOp::And}, {"OR", BinOp::Or},      {"=", BinOp::Eq},  {"==", BinOp::ExactEq},
    {"!=", BinOp::Ne},   {"<", BinOp::Lt},       {"<=", BinOp::Le}, {">", BinOp::Gt},
    {">=", BinOp::Ge},   {"$", BinOp::Contains}, {"+", BinOp::Add}, {"-", BinOp::Sub},
    {"*", BinOp::Mul},   {"/", BinOp::Div},      {"%", BinOp::Mod}};

// The operator of a token, or nullopt when the token is none.
std::optional<BinOp> bin_op(const Token& t) {
  if (t.kind != Tok::Op) return std::nullopt;
  for (const auto& [text, code] : kBinOps)
    if (text == t.text) return code;
  return std::nullopt;
}

std::string_view op_text(BinOp op) {
  for (const auto& [text, code] : kBinOps)
    if (code == op) return text;
  return {};
}

// A Binary node is a chain of operators of one precedence, applied from the left:
// kids[0] ops[0] kids[1] ops[1] kids[2] ... A long flat chain ("1+1+...+1") is one node, so
// neither its evaluation nor its destruction goes deeper than its operands.
struct Node {
  NodeKind kind;
  Value literal;
  std::string name;  // name, routine, unary operator; alias for AliasField
  std::string field;
  std::vector<NodePtr> kids;
  std::vector<BinOp> ops;  // Binary: ops[i] joins the result so far with kids[i + 1]
  int slot = -1;           // Name and Call: its place in a ScanCondition's binding
};

// Numbers the names and calls of a tree for the bindings of scans.
void number_slots(Node& n, int& next) {
  if (n.kind == NodeKind::Name || n.kind == NodeKind::Call) n.slot = next++;
  for (const NodePtr& k : n.kids) number_slots(*k, next);
}

// How deep parentheses, list literals, call arguments and unary operators may nest. Parsing,
// evaluating and destroying a tree recurse once per level, so the limit keeps them well inside
// the default stack, the sanitizer build's larger frames included.
constexpr int kMaxNesting = 128;

class Parser {
 public:
  Parser(std::string_view text, std::vector<Token> toks) : text_(text), toks_(std::move(toks)) {}

  NodePtr parse_all() {
    NodePtr n = expr();
    if (peek().kind != Tok::End) syntax_error(text_, "unexpected text after the expression");
    int slots = 0;
    number_slots(*n, slots);
    return n;
  }

 private:
  const Token& peek() const { return toks_[pos_]; }
  const Token& next() { return toks_[pos_++]; }
  bool is_op(std::string_view op) const { return peek().kind == Tok::Op && peek().text == op; }

  // One level deeper for as long as it lives.
  class Nesting {
   public:
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxNesting)
        syntax_error(p_.text_,
                     "expression nested more than " + std::to_string(kMaxNesting) + " levels deep");
    }
    ~Nesting() { --p_.depth_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& p_;
  };

  static NodePtr node(NodeKind kind, std::string name = {}) {
    auto n = std::make_unique<Node>();
    n->kind = kind;
    n->name = std::move(name);
    return n;
  }
  static NodePtr literal(Value v) {
    NodePtr n = node(NodeKind::Literal);
    n->literal = std::move(v);
    return n;
  }

  // operand (op operand)* for the operators `accepts` takes, as one chain.
  template <typename Accepts>
  NodePtr chain(NodePtr (Parser::*operand)(), Accepts accepts) {
    NodePtr first = (this->*operand)();
    std::optional<BinOp> op = bin_op(peek());
    if (!op || !accepts(*op)) return first;
    NodePtr n = node(NodeKind::Binary);
    n->kids.push_back(std::move(first));
    while (op && accepts(*op)) {
      next();
      n->ops.push_back(*op);
      n->kids.push_back((this->*operand)());
      op = bin_op(peek());
    }
    return n;
  }

  NodePtr expr() {
    Nesting level(*this);
    return or_expr();
  }

  NodePtr or_expr() {
    return chain(&Parser::and_expr, [](BinOp op) { return op == BinOp::Or; });
  }

  NodePtr and_expr() {
    return chain(&Parser::not_expr, [](BinOp op) { return op == BinOp::And; });
  }

  NodePtr not_expr() {
    if (is_op("NOT")) {
      Nesting level(*this);
      next();
      NodePtr n = node(NodeKind::Unary, "NOT");
      n->kids.push_back(not_expr());
      return n;
    }
    return rel_expr();
  }

  NodePtr rel_expr() {
    return chain(&Parser::add_expr,
                 [](BinOp op) { return op >= BinOp::Eq && op <= BinOp::Contains; });
  }

  NodePtr add_expr() {
    return chain(&Parser::mul_expr, [](BinOp op) { return op == BinOp::Add || op == BinOp::Sub; });
  }

  NodePtr mul_expr() {
    return chain(&Parser::unary_expr,
                 [](BinOp op) { return op == BinOp::Mul || op == BinOp::Div || op == BinOp::Mod; });
  }

  NodePtr unary_expr() {
    if (is_op("-") || is_op("+")) {
      Nesting level(*this);
      NodePtr n = node(NodeKind::Unary, next().text);
      n->kids.push_back(unary_expr());
      return n;
    }
    return primary();
  }

  NodePtr primary() {
    const Token& t = next();
    switch (t.kind) {
      case Tok::Number:
        return literal(Value(t.number));
      case Tok::Text:
        return literal(Value(t.text));
      case Tok::Logical:
        return literal(Value(t.logical));
      case Tok::Nil:
        return literal(Value());
      case Tok::LParen: {
        NodePtr n = expr();
        if (next().kind != Tok::RParen) syntax_error(text_, "missing ')'");
        return n;
      }
      case Tok::LBrace: {
        NodePtr n = node(NodeKind::ListLit);
        if (peek().kind != Tok::RBrace) {
          do {
            n->kids.push_back(expr());
          } while (peek().kind == Tok::Comma && (next(), true));
        }
        if (next().kind != Tok::RBrace) syntax_error(text_, "missing '}'");
        return n;
      }
      case Tok::Name: {
        std::string name = t.text;
        if (peek().kind == Tok::LParen) {
          next();
          NodePtr n = node(NodeKind::Call, name);
          if (peek().kind != Tok::RParen) {
            while (true) {
              if (peek().kind == Tok::Comma || peek().kind == Tok::RParen) {
                n->kids.push_back(literal(Value()));
              } else {
                n->kids.push_back(expr());
              }
              if (peek().kind != Tok::Comma) break;
              next();
            }
          }
          if (next().kind != Tok::RParen) syntax_error(text_, "missing ')'");
          return n;
        }
        if (peek().kind == Tok::Arrow) {
          next();
          const Token& f = next();
          if (f.kind != Tok::Name) syntax_error(text_, "field name expected after '->'");
          if (name == "M" || name == "MEMVAR") return node(NodeKind::Name, "M->" + f.text);
          NodePtr n = node(NodeKind::AliasField, name);
          n->field = f.text;
          return n;
        }
        return node(NodeKind::Name, name);
      }
      default:
        syntax_error(text_, "expression expected");
    }
  }

  std::string_view text_;
  std::vector<Token> toks_;
  size_t pos_ = 0;
  int depth_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Evaluation

Value divide(const Value& a, const Value& b, bool modulo) {
  if (b.number() == 0) {
    Error e;
    e.gen_code = kErrZeroDiv;
    e.sub_code = modulo ? 1341 : 1340;
    e.subsystem = "BASE";
    e.description = "Zero divisor";
    e.operation = modulo ? "%" : "/";
    e.can_default = true;
    return raise(std::move(e));
  }
  return modulo ? Value(std::fmod(a.number(), b.number())) : Value(a.number() / b.number());
}

// A date moved by a number of days; a day outside the dates the run-time holds is an error.
Date moved(Date d, double days, BinOp op) {
  std::optional<Date> to = add_days(d, op == BinOp::Sub ? -days : days);
  if (!to)
    fail(kErrArg, op == BinOp::Sub ? 1082 : 1081, "Date out of range", std::string(op_text(op)));
  return *to;
}

Value arith(BinOp op, const Value& a, const Value& b) {
  if (op == BinOp::Add) {
    if (a.is_number() && b.is_number()) return a.number() + b.number();
    if (a.is_text() && b.is_text()) return a.text() + b.text();
    if (a.is_date() && b.is_number()) return moved(a.date(), b.number(), op);
    if (a.is_number() && b.is_date()) return moved(b.date(), a.number(), op);
    type_error(1081, "+");
  }
  if (op == BinOp::Sub) {
    if (a.is_number() && b.is_number()) return a.number() - b.number();
    if (a.is_text() && b.is_text()) {
      // The run-time's text minus: trailing blanks of the left side move to the end.
      std::string l = rtrim(a.text());
      std::string r = b.text();
      return l + r + space(a.text().size() - l.size());
    }
    if (a.is_date() && b.is_date())
      return static_cast<double>(a.date().julian) - static_cast<double>(b.date().julian);
    if (a.is_date() && b.is_number()) return moved(a.date(), b.number(), op);
    type_error(1082, "-");
  }
  if (!a.is_number() || !b.is_number())
    type_error(op == BinOp::Mul ? 1083 : op == BinOp::Div ? 1084 : 1085, op_text(op));
  if (op == BinOp::Mul) return a.number() * b.number();
  return divide(a, b, op == BinOp::Mod);
}

// The comparison an operator makes, nullopt for an operator that is no comparison.
std::optional<Comparison> comparison_of(BinOp op) {
  switch (op) {
    case BinOp::Eq:
      return Comparison::Equal;
    case BinOp::ExactEq:
      return Comparison::ExactEqual;
    case BinOp::Ne:
      return Comparison::NotEqual;
    case BinOp::Lt:
      return Comparison::Less;
    case BinOp::Le:
      return Comparison::LessEqual;
    case BinOp::Gt:
      return Comparison::Greater;
    case BinOp::Ge:
      return Comparison::GreaterEqual;
    default:
      return std::nullopt;
  }
}

// One step of a chain that is not .AND. or .OR.
Value apply(BinOp op, const Value& l, const Value& r) {
  switch (op) {
    case BinOp::Eq:
      return begins_with_equal(l, r);
    case BinOp::ExactEq:
      return exact_equal(l, r);
    case BinOp::Ne:
      return !begins_with_equal(l, r);
    case BinOp::Lt:
    case BinOp::Le:
    case BinOp::Gt:
    case BinOp::Ge:
      return ordered(*comparison_of(op), compare(l, r));
    case BinOp::Contains:
      if (!l.is_text() || !r.is_text()) type_error(1109, "$");
      // As AT(): the empty text is contained nowhere.
      return at(l.text(), r.text()) != 0;
    default:
      return arith(op, l, r);
  }
}

const Value& operand(const Node& n, Value& scratch);
Value evaluate_operand(const Node& n);

}  // namespace

struct ScanCondition::Binding {
  struct Slot {
    int field = -1;                   // Name: the field it reads, -1 when none
    const Routine* routine = nullptr;  // Call: the routine's entry, null when none
    std::string key;
  };
  std::shared_ptr<const Node> root;
  ScanFields* fields = nullptr;
  std::vector<Slot> slots;
};

namespace {

// The binding of the scan condition being evaluated; null outside one, and while a routine it
// calls runs (whose texts are no part of the bound tree).
const ScanCondition::Binding* bound = nullptr;

class BoundScope {
 public:
  explicit BoundScope(const ScanCondition::Binding* b) : previous_(bound) { bound = b; }
  ~BoundScope() { bound = previous_; }
  BoundScope(const BoundScope&) = delete;
  BoundScope& operator=(const BoundScope&) = delete;

 private:
  const ScanCondition::Binding* previous_;
};

// The field a name of the bound tree reads while the scan's area is current, else -1.
int bound_field(const Node& n) {
  if (!bound || n.kind != NodeKind::Name || n.slot < 0) return -1;
  int field = bound->slots[static_cast<size_t>(n.slot)].field;
  return field >= 0 && bound->fields->current() ? field : -1;
}

// A literal text, or a bound text field's stored bytes.
bool text_in_place(const Node& n, std::string_view& out) {
  if (n.kind == NodeKind::Literal) {
    if (!n.literal.is_text()) return false;
    out = n.literal.text();
    return true;
  }
  int field = bound_field(n);
  return field >= 0 && bound->fields->text_bytes(field, out);
}

// "=", "==" or "!=" between a bound text field and a literal text, on the field's bytes; false
// when the comparison is not of that kind (it is then evaluated as any other).
bool compared_in_place(const Node& n, bool& out) {
  if (n.ops.size() != 1) return false;
  const BinOp op = n.ops[0];
  if (op != BinOp::Eq && op != BinOp::ExactEq && op != BinOp::Ne) return false;
  const Node& a = *n.kids[0];
  const Node& b = *n.kids[1];
  if ((a.kind == NodeKind::Literal) == (b.kind == NodeKind::Literal)) return false;
  std::string_view l, r;
  if (!text_in_place(a, l) || !text_in_place(b, r)) return false;
  out = compare_texts(*comparison_of(op), l, r, settings().exact);
  return true;
}

// Calls of routines: up to this many arguments are held without a heap block.
constexpr size_t kInlineArgs = 4;

Value evaluate(const Node& n) {
  switch (n.kind) {
    case NodeKind::Literal:
      return n.literal;
    case NodeKind::Name: {
      if (int field = bound_field(n); field >= 0) return bound->fields->read(field);
      if (n.name.rfind("M->", 0) == 0) {
        std::string_view var = std::string_view(n.name).substr(3);
        if (Value* p = find_var(var)) return *p;
        return read_name(var);
      }
      return read_name(n.name);
    }
    case NodeKind::AliasField: {
      FieldResolver* r = field_resolver();
      if (!r) fail(kErrNoAlias, 1002, "Alias does not exist", n.name);
      return r->alias_field(n.name, n.field);
    }
    case NodeKind::Call: {
      std::array<Value, kInlineArgs> inline_args;
      std::vector<Value> heap_args;
      std::span<Value> args(inline_args.data(), n.kids.size());
      if (n.kids.size() > kInlineArgs) {
        heap_args.resize(n.kids.size());
        args = heap_args;
      }
      for (size_t i = 0; i < n.kids.size(); ++i) args[i] = evaluate_operand(*n.kids[i]);
      const ScanCondition::Binding* b = bound;
      BoundScope outside(nullptr);
      if (b && n.slot >= 0) {
        const ScanCondition::Binding::Slot& s = b->slots[static_cast<size_t>(n.slot)];
        if (s.routine) return call_found(s.key, *s.routine, args);
      }
      return call(n.name, args);
    }
    case NodeKind::ListLit: {
      List items;
      for (const NodePtr& k : n.kids) items.push_back(evaluate_operand(*k));
      return make_list(std::move(items));
    }
    case NodeKind::Unary: {
      Value v = evaluate_operand(*n.kids[0]);
      if (n.name == "NOT") {
        if (!v.is_logical()) type_error(1077, ".NOT.");
        return !v.logical();
      }
      if (!v.is_number()) type_error(1080, n.name);
      return n.name == "-" ? Value(-v.number()) : v;
    }
    case NodeKind::Binary: {
      if (bool in_place = false; bound && compared_in_place(n, in_place)) return in_place;
      if (n.ops[0] == BinOp::And || n.ops[0] == BinOp::Or) {
        // A chain of one of them: the first operand that decides ends it.
        const bool is_and = n.ops[0] == BinOp::And;
        for (const NodePtr& k : n.kids) {
          Value v = evaluate_operand(*k);
          if (!v.is_logical()) type_error(is_and ? 1078 : 1079, is_and ? "AND" : "OR");
          if (v.logical() != is_and) return v;
        }
        return is_and;
      }
      Value so_far;
      const Value* l = &operand(*n.kids[0], so_far);
      for (size_t i = 0; i < n.ops.size(); ++i) {
        Value right_value;
        const Value& r = operand(*n.kids[i + 1], right_value);
        Value result = apply(n.ops[i], *l, r);
        so_far = std::move(result);
        l = &so_far;
      }
      return so_far;
    }
  }
  return {};
}

// A literal operand is used where it stands; anything else is evaluated into `scratch`.
const Value& operand(const Node& n, Value& scratch) {
  if (n.kind == NodeKind::Literal) return n.literal;
  scratch = evaluate_operand(n);
  return scratch;
}

// An operand that is an expression of its own is one level deeper while it is evaluated, as a
// call is (kMaxCallDepth): a routine that calls itself through nested operands takes stack for
// them too. Literals, names and calls without arguments go no deeper here.
Value evaluate_operand(const Node& n) {
  if (n.kids.empty()) return evaluate(n);
  CallLevel level("an expression");
  return evaluate(n);
}

// Parses are kept by text. The cache is bounded: when full, the text used least recently goes.
constexpr size_t kCacheLimit = 8192;

// Looked up by the text as given, without making a string of it first.
struct TextHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct ParseCache {
  struct Entry {
    std::string text;
    std::shared_ptr<const Node> node;
  };
  std::list<Entry> order;  // the text used last first
  // Keys view the texts held in `order`, which a list never moves.
  std::unordered_map<std::string_view, std::list<Entry>::iterator, TextHash, std::equal_to<>>
      by_text;
  size_t parses = 0;
};

ParseCache& parse_cache() {
  static ParseCache cache;
  return cache;
}

std::shared_ptr<const Node> parsed(std::string_view text) {
  ParseCache& c = parse_cache();
  auto it = c.by_text.find(text);
  if (it != c.by_text.end()) {
    c.order.splice(c.order.begin(), c.order, it->second);
    return it->second->node;
  }
  Parser p(text, tokenize(text));
  std::shared_ptr<const Node> n = p.parse_all();
  ++c.parses;
  if (c.order.size() >= kCacheLimit) {
    c.by_text.erase(c.order.back().text);
    c.order.pop_back();
  }
  c.order.push_front({std::string(text), n});
  c.by_text.emplace(c.order.front().text, c.order.begin());
  return n;
}

// Whether the tree reads nothing but its own literals: no name, field or routine.
bool only_literals(const Node& n) {
  if (n.kind == NodeKind::Name || n.kind == NodeKind::AliasField || n.kind == NodeKind::Call)
    return false;
  for (const NodePtr& k : n.kids)
    if (!only_literals(*k)) return false;
  return true;
}

}  // namespace

Value eval(std::string_view text) {
  std::shared_ptr<const Node> n = parsed(text);
  return evaluate(*n);
}

bool constant_true(std::string_view text) {
  try {
    std::shared_ptr<const Node> n = parsed(text);
    return only_literals(*n) && evaluate(*n).is_true();
  } catch (const ErrorThrown&) {
    return false;  // not a text that evaluates, so no constant
  }
}

size_t parse_count() {
  return parse_cache().parses;
}

void clear_parse_cache() {
  parse_cache() = ParseCache{};
  bound = nullptr;
}

namespace {

// The function of a block compiled from a text, which a ScanCondition recognises.
struct CompiledText {
  std::shared_ptr<const Node> node;
  Value operator()(std::span<const Value>) const { return evaluate(*node); }
};

void bind_slots(const Node& n, ScanCondition::Binding& b) {
  if (n.slot >= 0) {
    if (b.slots.size() <= static_cast<size_t>(n.slot)) b.slots.resize(static_cast<size_t>(n.slot) + 1);
    ScanCondition::Binding::Slot& s = b.slots[static_cast<size_t>(n.slot)];
    if (n.kind == NodeKind::Name && n.name.rfind("M->", 0) != 0) s.field = b.fields->field(n.name);
    if (n.kind == NodeKind::Call) s.routine = find_routine(n.name, s.key);
  }
  for (const NodePtr& k : n.kids) bind_slots(*k, b);
}

// The field a name of the bound tree reads, -1 for any other node.
int field_of(const Node& n, const ScanCondition::Binding& b) {
  return n.kind == NodeKind::Name ? b.slots[static_cast<size_t>(n.slot)].field : -1;
}

// The value of a constant operand as the evaluator would read it now: a literal, a number literal
// with a sign, or a name that is a variable and no field. False for anything else, and for a value
// no field holds (nil, lists, blocks, objects).
bool constant_of(const Node& n, const ScanCondition::Binding& b, Value& out) {
  switch (n.kind) {
    case NodeKind::Literal:
      out = n.literal;
      break;
    case NodeKind::Unary: {
      const Node& k = *n.kids[0];
      if (n.name == "NOT" || k.kind != NodeKind::Literal || !k.literal.is_number()) return false;
      out = n.name == "-" ? Value(-k.literal.number()) : k.literal;
      break;
    }
    case NodeKind::Name: {
      if (field_of(n, b) >= 0) return false;
      std::string_view var = n.name;
      if (var.rfind("M->", 0) == 0) var.remove_prefix(3);
      const Value* p = find_var(var);
      if (!p) return false;
      out = *p;
      break;
    }
    default:
      return false;
  }
  return out.is_text() || out.is_number() || out.is_date() || out.is_logical();
}

// The tree as a test of fields alone, or nullopt.
std::optional<FieldTest> field_test_of(const Node& n, const ScanCondition::Binding& b) {
  FieldTest t;
  switch (n.kind) {
    case NodeKind::Name:
      t.kind = FieldTest::Kind::Field;
      t.field = field_of(n, b);
      if (t.field < 0) return std::nullopt;
      return t;
    case NodeKind::Unary: {
      if (n.name != "NOT") return std::nullopt;
      std::optional<FieldTest> part = field_test_of(*n.kids[0], b);
      if (!part) return std::nullopt;
      t.kind = FieldTest::Kind::Not;
      t.parts.push_back(std::move(*part));
      return t;
    }
    case NodeKind::Binary: {
      if (n.ops[0] == BinOp::And || n.ops[0] == BinOp::Or) {
        t.kind = n.ops[0] == BinOp::And ? FieldTest::Kind::And : FieldTest::Kind::Or;
        for (const NodePtr& k : n.kids) {
          std::optional<FieldTest> part = field_test_of(*k, b);
          if (!part) return std::nullopt;
          t.parts.push_back(std::move(*part));
        }
        return t;
      }
      std::optional<Comparison> comparison = n.ops.size() == 1 ? comparison_of(n.ops[0]) : std::nullopt;
      if (!comparison) return std::nullopt;
      t.comparison = *comparison;
      const Node& l = *n.kids[0];
      const Node& r = *n.kids[1];
      if ((t.field = field_of(l, b)) >= 0 && constant_of(r, b, t.constant)) return t;
      t.constant_first = true;
      if ((t.field = field_of(r, b)) >= 0 && constant_of(l, b, t.constant)) return t;
      return std::nullopt;
    }
    default:
      return std::nullopt;
  }
}

}  // namespace

Value compile_block(std::string_view text) {
  return make_block(CompiledText{parsed(text)}, std::string(text));
}

ScanCondition::ScanCondition(const Value& block, ScanFields& fields) : block_(block) {
  const BlockRef& b = block.block();
  const CompiledText* compiled = b ? b->fn.target<CompiledText>() : nullptr;
  if (!compiled) return;
  binding_ = std::make_unique<Binding>();
  binding_->root = compiled->node;
  binding_->fields = &fields;
  bind_slots(*binding_->root, *binding_);
}

const FieldTest* ScanCondition::field_test() {
  if (!field_test_made_ && binding_) {
    if (std::optional<FieldTest> t = field_test_of(*binding_->root, *binding_))
      field_test_ = std::make_unique<FieldTest>(std::move(*t));
  }
  field_test_made_ = true;
  return field_test_.get();
}

ScanCondition::~ScanCondition() = default;

Value ScanCondition::evaluate() {
  if (!binding_) return eval_block(block_);
  BoundScope scope(binding_.get());
  return rt::evaluate(*binding_->root);
}

}  // namespace rt
