#!/usr/bin/env python3
"""Checks that the three schema files describe the same database.

Each file must consist of "--" comment lines and CREATE TABLE / CREATE INDEX
statements, each ending with ";" at a line end. The tables must appear in
alphabetical order (case-insensitive), and all three files must list the same
tables with the same columns in the same order, and the same indexes.

The remote user's local database (local-sqlite.sql) is checked against the
SQLite schema: each of its tables that the central schema has keeps the
central columns in their order (J_PROC_V4 a leading part of them); tables of
its own are named LITE_*.

A table named X_RUN (this program's run-tagged scratch rows) has the columns
of X in their order, then RunID and RunStarted.

Usage: check_columns.py [schema-folder]   (default: the folder of this script)
Exit status 0 when the files agree, 1 otherwise (the differences are printed).
"""
import os
import re
import sys

ENGINES = ('sqlite', 'mariadb', 'sqlserver')
IDENT = r'(?:"([^"]+)"|`([^`]+)`|\[([^\]]+)\]|([A-Za-z_][A-Za-z0-9_]*))'
CONSTRAINT_WORDS = {'CONSTRAINT', 'PRIMARY', 'UNIQUE', 'FOREIGN', 'CHECK', 'KEY', 'INDEX'}


def ident(match, first_group):
    """The identifier of an IDENT match, without its quotes."""
    return next(g for g in match.groups()[first_group:first_group + 4] if g is not None)


def split_statements(text, errors, where):
    statements, current = [], []
    for number, line in enumerate(text.splitlines(), 1):
        stripped = line.strip()
        if not stripped:
            continue
        if stripped.startswith('--'):
            if ';' in stripped:
                errors.append('%s:%d: ";" inside a comment' % (where, number))
            continue
        if '--' in stripped:
            errors.append('%s:%d: comment not at the start of a line' % (where, number))
        current.append(stripped)
        if stripped.endswith(';'):
            statements.append((number, ' '.join(current)))
            current = []
    if current:
        errors.append('%s: statement without a closing ";" at the end' % where)
    return statements


def parse(path, errors):
    """Returns ([(table, [columns])], {(table, index): [columns]})."""
    where = os.path.basename(path)
    with open(path, encoding='utf-8') as f:
        text = f.read()
    tables, indexes = [], {}
    for number, stmt in split_statements(text, errors, where):
        if stmt.count(';') != 1:
            errors.append('%s:%d: more than one ";" in one statement' % (where, number))
        m = re.match(r'CREATE TABLE\s+' + IDENT + r'\s*\((.*)\)[^()]*;$', stmt, re.S)
        if m:
            tables.append((ident(m, 0), columns(m.group(5))))
            continue
        m = re.match(r'CREATE (?:UNIQUE )?INDEX\s+' + IDENT + r'\s+ON\s+' + IDENT + r'\s*\((.*)\)\s*;$', stmt)
        if m:
            cols = [ident(c, 0) for c in re.finditer(IDENT, m.group(9))]
            indexes[(ident(m, 4).upper(), ident(m, 0).upper())] = [c.upper() for c in cols]
            continue
        errors.append('%s:%d: not a CREATE TABLE or CREATE INDEX statement' % (where, number))
    return tables, indexes


def columns(body):
    """Column names of a CREATE TABLE body, in order."""
    parts, depth, current = [], 0, ''
    for ch in body:
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
        if ch == ',' and depth == 0:
            parts.append(current)
            current = ''
        else:
            current += ch
    parts.append(current)
    names = []
    for part in parts:
        m = re.match(r'\s*' + IDENT, part)
        if not m:
            continue
        name = ident(m, 0)
        if m.group(4) is not None and name.upper() in CONSTRAINT_WORDS:
            continue
        names.append(name)
    return names


# Local tables whose columns are a leading part of the central table's.
LOCAL_PREFIX_TABLES = {'J_PROC_V4'}


def check_local(folder, central_tables, errors):
    local_tables, _ = parse(os.path.join(folder, 'local-sqlite.sql'), errors)
    central = {t.upper(): cols for t, cols in central_tables}
    for table, cols in local_tables:
        if table.upper().startswith('LITE_'):
            continue
        if table.upper() not in central:
            errors.append('local-sqlite: %s is neither a central table nor a LITE_ table' % table)
            continue
        expected = central[table.upper()]
        if table.upper() in LOCAL_PREFIX_TABLES:
            expected = expected[:len(cols)]
        if cols != expected:
            errors.append('local-sqlite: columns of %s differ from sqlite:\n  %s\n  %s' % (
                table, ', '.join(expected), ', '.join(cols)))


RUN_SUFFIX = '_RUN'
RUN_COLUMNS = ['RunID', 'RunStarted']


def check_run_tables(tables, errors):
    by_name = {t.upper(): cols for t, cols in tables}
    for table, cols in tables:
        if not table.upper().endswith(RUN_SUFFIX):
            continue
        shared = by_name.get(table.upper()[:-len(RUN_SUFFIX)])
        if shared is None:
            errors.append('%s has no table of the name without %s' % (table, RUN_SUFFIX))
        elif cols != shared + RUN_COLUMNS:
            errors.append('columns of %s are not those of its shared table, then %s:\n  %s' % (
                table, ', '.join(RUN_COLUMNS), ', '.join(cols)))


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    errors, parsed = [], {}
    for engine in ENGINES:
        parsed[engine] = parse(os.path.join(folder, engine + '.sql'), errors)

    reference = ENGINES[0]
    ref_tables, ref_indexes = parsed[reference]
    names = [t for t, _ in ref_tables]
    if names != sorted(names, key=str.upper):
        errors.append('%s: tables are not in alphabetical order' % reference)
    if len({n.upper() for n in names}) != len(names):
        errors.append('%s: a table is defined twice' % reference)

    for engine in ENGINES[1:]:
        tables, indexes = parsed[engine]
        if [t for t, _ in tables] != names:
            errors.append('%s: tables differ from %s (names or order)' % (engine, reference))
        ref_by_name = dict(ref_tables)
        for table, cols in tables:
            if table in ref_by_name and cols != ref_by_name[table]:
                errors.append('%s: columns of %s differ from %s:\n  %s\n  %s' % (
                    engine, table, reference, ', '.join(ref_by_name[table]), ', '.join(cols)))
        if indexes != ref_indexes:
            diff = sorted(k for k in set(indexes) | set(ref_indexes)
                          if indexes.get(k) != ref_indexes.get(k))
            errors.append('%s: indexes differ from %s: %s' % (
                engine, reference, ', '.join('.'.join(k) for k in diff)))

    check_run_tables(ref_tables, errors)
    check_local(folder, ref_tables, errors)

    if errors:
        print('\n'.join(errors))
        return 1
    print('OK: %d tables, %d columns, %d indexes agree in %s' % (
        len(ref_tables), sum(len(c) for _, c in ref_tables), len(ref_indexes), ', '.join(ENGINES)))
    return 0


if __name__ == '__main__':
    sys.exit(main())
