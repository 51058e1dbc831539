"""Writing generated content files, or checking that the committed ones are up to date."""
import os


def run(outputs, argv, generator):
    """outputs: {path relative to the content folder: text}. argv: [--check] [CONTENT_DIR].
    Writes the files that differ (or, with --check, lists them); returns the exit code."""
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    content = args[0] if args else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
    stale = []
    for rel, text in sorted(outputs.items()):
        path = os.path.join(content, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("wrote", rel)
    for rel in stale:
        print("out of date: content/%s (run %s and commit its output)" % (rel, generator))
    return 1 if stale else 0
