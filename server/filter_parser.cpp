// Lexer and recursive-descent parser of the room filter. Every error names the 1-based byte
// where it was found; the depth counter keeps recursion (and later evaluation) bounded.
#include <cctype>
#include <charconv>

#include "filter.h"
#include "filter_node.h"

namespace roomserver {

std::string FilterError::ToString() const {
    return message + " at position " + std::to_string(position);
}

namespace {

struct Token {
    enum class Kind { End, Word, String, Number, LParen, RParen, Comma, Cmp };
    Kind kind = Kind::End;
    std::size_t pos = 0;  // 1-based
    std::string text;     // word upper-cased; string unquoted; comparison operator
    int64_t number = 0;
};

// Cuts the text into tokens on demand. i_ is the 0-based index of the first byte not yet consumed,
// so a reported position is an index plus 1. The text is only viewed and must outlive the lexer.
class Lexer {
  public:
    explicit Lexer(std::string_view text) : text_(text) {}

    // Returns false only on an error, with `error` filled in. The end of the text is a success
    // that yields End, and asking again yields End again. The casts to unsigned char are needed
    // because the ctype functions are undefined for negative values, which bytes of UTF-8 text can
    // be.
    bool Next(Token& t, FilterError& error) {
        while (i_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[i_]))) ++i_;
        t = Token{};
        // Taken after the blanks are skipped, so errors point at the token itself. At the end it
        // is one past the last byte: 5 for `C0 =`.
        t.pos = i_ + 1;
        if (i_ >= text_.size()) return true;
        char c = text_[i_];
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t start = i_;
            while (i_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[i_])) || text_[i_] == '_'))
                ++i_;
            t.kind = Token::Kind::Word;
            // Upper-casing here lets the parser compare keys and words with upper-case text alone:
            // `c0 like` arrives as C0 and LIKE. Strings keep their case.
            for (std::size_t k = start; k < i_; ++k)
                t.text += static_cast<char>(std::toupper(static_cast<unsigned char>(text_[k])));
            return true;
        }
        // A minus belongs to a number only when a digit follows directly, so `- 5` fails as an
        // unexpected character.
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '-' && i_ + 1 < text_.size() &&
             std::isdigit(static_cast<unsigned char>(text_[i_ + 1])))) {
            std::size_t start = i_++;
            while (i_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[i_]))) ++i_;
            // Without this check `1.5` would split into a number and a stray character, with a
            // less helpful error. The position is that of the offending byte, here 2.
            if (i_ < text_.size() &&
                (std::isalpha(static_cast<unsigned char>(text_[i_])) || text_[i_] == '.')) {
                return Fail(error, i_ + 1, "only whole numbers are allowed");
            }
            // from_chars reads the minus sign itself, so the lowest int64 value parses too.
            // 9223372036854775808 is one too large and is reported at its first byte.
            auto [end, ec] = std::from_chars(text_.data() + start, text_.data() + i_, t.number);
            if (ec != std::errc() || end != text_.data() + i_)
                return Fail(error, start + 1, "number out of range");
            t.kind = Token::Kind::Number;
            return true;
        }
        if (c == '\'') {
            std::size_t start = i_++;
            while (true) {
                // Points at the opening quote, because the end of the text says nothing about
                // which string was left open.
                if (i_ >= text_.size()) return Fail(error, start + 1, "unterminated string");
                if (text_[i_] == '\'') {
                    // The doubled quote is looked for before a quote may close the string: 'it''s'
                    // yields it's, and '''' yields a single quote.
                    if (i_ + 1 < text_.size() && text_[i_ + 1] == '\'') {
                        t.text += '\'';
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                t.text += text_[i_++];
            }
            t.kind = Token::Kind::String;
            return true;
        }
        // The byte is consumed before the switch, so the two-character operators below find their
        // second byte at i_.
        ++i_;
        switch (c) {
            case '(':
                t.kind = Token::Kind::LParen;
                return true;
            case ')':
                t.kind = Token::Kind::RParen;
                return true;
            case ',':
                t.kind = Token::Kind::Comma;
                return true;
            case '=':
                t.kind = Token::Kind::Cmp;
                t.text = "=";
                return true;
            case '<':
            case '>':
                t.kind = Token::Kind::Cmp;
                t.text = c;
                // Takes the longer operator where there is one. `><` stays `>` followed by `<`,
                // which the parser then refuses for want of a literal.
                if (i_ < text_.size() && (text_[i_] == '=' || (c == '<' && text_[i_] == '>')))
                    t.text += text_[i_++];
                return true;
            case '!':
                if (i_ < text_.size() && text_[i_] == '=') {
                    ++i_;
                    t.kind = Token::Kind::Cmp;
                    t.text = "!=";
                    return true;
                }
                break;
            default:
                break;
        }
        // A byte that cannot be printed is shown by its number, so the message does not carry half
        // of a UTF-8 character.
        std::string shown = std::isprint(static_cast<unsigned char>(c))
                                ? std::string("'") + c + "'"
                                : "byte " + std::to_string(static_cast<unsigned char>(c));
        return Fail(error, t.pos, "unexpected character " + shown);
    }

  private:
    static bool Fail(FilterError& error, std::size_t pos, std::string message) {
        error.position = pos;
        error.message = std::move(message);
        return false;
    }
    std::string_view text_;
    std::size_t i_ = 0;
};

using Node = Filter::Node;
using NodePtr = std::unique_ptr<Node>;

// Recursive descent with one token of lookahead. tok_ is the next unconsumed token: a Parse method
// starts on the first token of its construct and leaves tok_ on the one after it. A null node or
// false means error_ is already filled in, so callers just pass it up. limits_ and error_ are
// references and must outlive the parser.
class Parser {
  public:
    Parser(std::string_view text, const FilterLimits& limits, FilterError& error)
        : lexer_(text), limits_(limits), error_(error) {}

    // The filter has to use up the text: in `C0 = 1 C1 = 2` the first test parses and the word C1
    // is then refused. `root` holds a tree in that case, which the caller must drop.
    bool Run(NodePtr& root) {
        if (!Advance()) return false;
        root = ParseOr(0);
        if (!root) return false;
        if (tok_.kind != Token::Kind::End) return Fail("unexpected " + Describe(tok_));
        return true;
    }

  private:
    // Overwrites tok_, so whatever is needed from the current token must be copied out before the
    // call.
    bool Advance() { return lexer_.Next(tok_, error_); }

    // Reports the position of the current token, so it has to be called before advancing past the
    // token at fault.
    bool Fail(std::string message) {
        error_.position = tok_.pos;
        error_.message = std::move(message);
        return false;
    }
    bool IsWord(const char* word) const {
        return tok_.kind == Token::Kind::Word && tok_.text == word;
    }
    static std::string Describe(const Token& t) {
        switch (t.kind) {
            case Token::Kind::End:
                return "end of filter";
            case Token::Kind::Word:
                return "word " + t.text;
            case Token::Kind::String:
                return "string";
            case Token::Kind::Number:
                return "number";
            case Token::Kind::LParen:
                return "'('";
            case Token::Kind::RParen:
                return "')'";
            case Token::Kind::Comma:
                return "','";
            case Token::Kind::Cmp:
                return "'" + t.text + "'";
        }
        return "token";
    }

    // Shared by OR and AND. The first operand arrives already parsed; if the word does not follow,
    // it is returned as it is, so a group node has at least two children. A chain becomes one flat
    // node: `C0 = 1 AND C1 = 2 AND C2 = 3` is a single And with three children, and its length
    // adds no depth.
    NodePtr Group(Node::Kind kind, NodePtr first, int depth) {
        auto next = [&] { return kind == Node::Kind::Or ? ParseAnd(depth) : ParseNot(depth); };
        const char* word = kind == Node::Kind::Or ? "OR" : "AND";
        if (!first || !IsWord(word)) return first;
        auto group = std::make_unique<Node>();
        group->kind = kind;
        group->children.push_back(std::move(first));
        while (IsWord(word)) {
            if (!Advance()) return nullptr;
            NodePtr child = next();
            if (!child) return nullptr;
            group->children.push_back(std::move(child));
        }
        return group;
    }

    // The operands of OR are whole AND chains, so AND binds tighter: `C0 = 1 OR C1 = 2 AND C2 = 3`
    // groups the last two tests.
    NodePtr ParseOr(int depth) { return Group(Node::Kind::Or, ParseAnd(depth), depth); }
    NodePtr ParseAnd(int depth) { return Group(Node::Kind::And, ParseNot(depth), depth); }

    // depth counts the NOTs and parentheses around this point. Both recurse through here with
    // depth + 1, so the check on entry bounds the call stack and the height of the tree that Eval
    // walks later.
    NodePtr ParseNot(int depth) {
        if (depth >= limits_.maxDepth) {
            Fail("filter nested deeper than " + std::to_string(limits_.maxDepth));
            return nullptr;
        }
        if (IsWord("NOT")) {
            if (!Advance()) return nullptr;
            // NOT takes just the next operand: `NOT C0 = 1 AND C1 = 2` negates the first test
            // alone.
            NodePtr inner = ParseNot(depth + 1);
            if (!inner) return nullptr;
            auto node = std::make_unique<Node>();
            node->kind = Node::Kind::Not;
            node->children.push_back(std::move(inner));
            return node;
        }
        if (tok_.kind == Token::Kind::LParen) {
            if (!Advance()) return nullptr;
            NodePtr inner = ParseOr(depth + 1);
            if (!inner) return nullptr;
            if (tok_.kind != Token::Kind::RParen) {
                Fail("expected ')' but found " + Describe(tok_));
                return nullptr;
            }
            if (!Advance()) return nullptr;
            // Parentheses leave no node of their own; the shape of the tree already holds the
            // grouping.
            return inner;
        }
        return ParseTest();
    }

    // Copies the literal out before advancing, since Advance replaces the token. On success tok_
    // is the token after the literal.
    bool TakeLiteral(Filter::Literal& out) {
        if (tok_.kind == Token::Kind::String) {
            out = tok_.text;
        } else if (tok_.kind == Token::Kind::Number) {
            out = tok_.number;
        } else {
            return Fail("expected a string or a number but found " + Describe(tok_));
        }
        return Advance();
    }

    NodePtr ParseTest() {
        if (tok_.kind != Token::Kind::Word) {
            Fail("expected a key C0 to C9 but found " + Describe(tok_));
            return nullptr;
        }
        const std::string& w = tok_.text;
        // The length is tested first so that w[1] exists. `C10`, other names and a keyword
        // standing where a key belongs are refused here.
        if (w.size() != 2 || w[0] != 'C' || w[1] < '0' || w[1] > '9') {
            Fail("unknown key " + w + " (only C0 to C9 can be filtered)");
            return nullptr;
        }
        auto node = std::make_unique<Node>();
        // w refers to tok_.text, which the next Advance replaces, so the key is copied now and w
        // must not be used further down.
        node->key = w;
        if (!Advance()) return nullptr;

        if (tok_.kind == Token::Kind::Cmp) {
            node->kind = Node::Kind::Compare;
            const std::string& op = tok_.text;
            // The lexer produces seven operator spellings, so after the six named here only `>=`
            // is left for the last arm. op also refers to the token and has to be read before the
            // Advance below.
            node->cmp = op == "="                  ? Filter::Cmp::Eq
                        : op == "<>" || op == "!=" ? Filter::Cmp::Ne
                        : op == "<"                ? Filter::Cmp::Lt
                        : op == ">"                ? Filter::Cmp::Gt
                        : op == "<="               ? Filter::Cmp::Le
                                                   : Filter::Cmp::Ge;
            if (!Advance()) return nullptr;
            Filter::Literal lit;
            if (!TakeLiteral(lit)) return nullptr;
            node->literals.push_back(std::move(lit));
            return node;
        }
        // Tried before the optional NOT, because IS has its NOT behind it. `C0 NOT IS NULL`
        // therefore ends in the error at the bottom.
        if (IsWord("IS")) {
            node->kind = Node::Kind::IsNull;
            if (!Advance()) return nullptr;
            if (IsWord("NOT")) {
                node->negated = true;
                if (!Advance()) return nullptr;
            }
            if (!IsWord("NULL")) {
                Fail("expected NULL but found " + Describe(tok_));
                return nullptr;
            }
            if (!Advance()) return nullptr;
            return node;
        }
        // This NOT marks the test itself instead of wrapping it in a Not node, so it uses up none
        // of the allowed depth.
        if (IsWord("NOT")) {
            node->negated = true;
            if (!Advance()) return nullptr;
        }
        if (IsWord("LIKE")) {
            node->kind = Node::Kind::Like;
            if (!Advance()) return nullptr;
            if (tok_.kind != Token::Kind::String) {
                Fail("LIKE needs a string pattern but found " + Describe(tok_));
                return nullptr;
            }
            Filter::Literal lit;
            if (!TakeLiteral(lit)) return nullptr;
            // Compiled once here, so matching many rooms does not repeat the work. It must come
            // before the move below, which takes the string out of lit.
            node->like = std::make_unique<LikePattern>(std::get<std::string>(lit));
            node->literals.push_back(std::move(lit));
            return node;
        }
        if (IsWord("IN")) {
            node->kind = Node::Kind::In;
            if (!Advance()) return nullptr;
            if (tok_.kind != Token::Kind::LParen) {
                Fail("expected '(' after IN but found " + Describe(tok_));
                return nullptr;
            }
            if (!Advance()) return nullptr;
            while (true) {
                Filter::Literal lit;
                // A literal is demanded before the closing parenthesis is looked for, so both `IN
                // ()` and `IN (1,)` are errors.
                if (!TakeLiteral(lit)) return nullptr;
                node->literals.push_back(std::move(lit));
                if (tok_.kind == Token::Kind::RParen) break;
                if (tok_.kind != Token::Kind::Comma) {
                    Fail("expected ',' or ')' but found " + Describe(tok_));
                    return nullptr;
                }
                if (!Advance()) return nullptr;
            }
            if (!Advance()) return nullptr;
            return node;
        }
        if (IsWord("BETWEEN")) {
            node->kind = Node::Kind::Between;
            if (!Advance()) return nullptr;
            Filter::Literal low, high;
            if (!TakeLiteral(low)) return nullptr;
            // The AND of BETWEEN is consumed here, before Group can take it for a conjunction: `C0
            // BETWEEN 1 AND 5 AND C1 = 2` becomes an And of two tests.
            if (!IsWord("AND")) {
                Fail("expected AND in BETWEEN but found " + Describe(tok_));
                return nullptr;
            }
            if (!Advance()) return nullptr;
            if (!TakeLiteral(high)) return nullptr;
            node->literals.push_back(std::move(low));
            node->literals.push_back(std::move(high));
            return node;
        }
        // Also reached when NOT is followed by something other than LIKE, IN or BETWEEN, as in `C0
        // NOT = 1`.
        Fail("expected a comparison, LIKE, IN, BETWEEN or IS after " + node->key + " but found " +
             Describe(tok_));
        return nullptr;
    }

    Lexer lexer_;
    const FilterLimits& limits_;
    FilterError& error_;
    Token tok_;
};

}  // namespace

// These four are defined here because the header only declares Node, and destroying a unique_ptr
// to it needs the complete type.
Filter::Filter() = default;
Filter::Filter(Filter&&) noexcept = default;
Filter& Filter::operator=(Filter&&) noexcept = default;
Filter::~Filter() = default;

std::optional<Filter> Filter::Parse(std::string_view text, FilterError& error,
                                    const FilterLimits& limits) {
    // Checked before the blank test, so overlong blank text is refused too. The position is the
    // first byte too many, 513 with the default limit.
    if (text.size() > limits.maxLength) {
        error.position = limits.maxLength + 1;
        error.message = "filter longer than " + std::to_string(limits.maxLength) + " bytes";
        return std::nullopt;
    }
    Filter filter;
    bool blank = text.find_first_not_of(" \t\r\n") == std::string_view::npos;
    // The parser would refuse such text for want of a key, so it is answered here with a null
    // root.
    if (blank) return filter;
    Parser parser(text, limits, error);
    if (!parser.Run(filter.root_)) return std::nullopt;
    return filter;
}

}  // namespace roomserver
