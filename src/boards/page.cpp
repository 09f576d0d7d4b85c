/*
 * Holds the board page's HTML, script, style sheet, icon and security policy as text built into
 * the program, and hands each out by reference to a string made on first call and kept until exit.
 * The HTML names the other pieces by address (/board.css, /board.js, /favicon.svg), and the
 * browser then runs the script, which fills the tables from the service's JSON under /v1. The
 * HTML's ids and data attributes, the script's lookups and the style sheet's class names must
 * agree, so changing one usually means changing another.
 */
#include "boards/page.h"
#include "boards/icon.h"

namespace gyre::boards {

namespace {

// The page, with `<body>` to be filled in.
const char* const page_text = R"(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>Gyre boards</title>
<link rel="icon" href="/favicon.svg" type="image/svg+xml">
<link rel="stylesheet" href="/board.css">
<script src="/board.js" defer></script>
</head>
<body%s>
<header>
  <h1>Gyre boards</h1>
  <p class="lede">Every run here was re-played by the boards themselves before it was put up.</p>
</header>
<nav id="boards" aria-label="Boards">
  <button type="button" data-board="all-time" aria-pressed="true">All time</button>
  <button type="button" data-board="weekly" aria-pressed="false">This week</button>
  <button type="button" data-board="daily" aria-pressed="false">Today</button>
</nav>
<form id="search" role="search">
  <label for="name">Find a player</label>
  <input id="name" name="name" maxlength="64" autocomplete="off" placeholder="a name">
  <button type="submit">Find</button>
</form>
<section id="found" hidden aria-live="polite">
  <h2 id="found-title">Found</h2>
  <p id="found-none" hidden>No one of that name has a run on this board.</p>
  <div class="table-wrap"><table id="found-table"><thead><tr><th>Rank</th><th>Name</th><th>Score</th><th class="wide">Phase</th><th class="wide">Date</th><th>Replay</th></tr></thead><tbody></tbody></table></div>
</section>
<main>
  <h2 id="board-title">All time</h2>
  <p id="board-note"></p>
  <div class="table-wrap"><table id="board"><thead><tr><th>Rank</th><th>Name</th><th>Score</th><th class="wide">Phase</th><th class="wide">Date</th><th>Replay</th></tr></thead><tbody></tbody></table></div>
  <p id="empty" hidden>No runs on this board yet.</p>
</main>
<footer><p>Scores are whole seconds survived. <a href="/v1/boards">The boards as JSON</a>.</p></footer>
</body>
</html>
)";

// Replaces the one marker in page_text. The text is never used as a printf format, although the
// marker looks like one, so percent signs elsewhere in the page need no doubling. The attributes
// go into the tag unescaped: they must be ready-made HTML, beginning with a space unless they are
// empty.
std::string page_with_body(const std::string& attributes) {
    std::string html = page_text;
    // The 8 is the length of the marker and has to change with it. If page_text lost the marker,
    // find would give npos and replace would throw std::out_of_range.
    html.replace(html.find("<body%s>"), 8, "<body" + attributes + ">");
    return html;
}

} // namespace

// Both variants are made on the first call, whichever is asked for, and the language lets only one
// thread initialize each. Later calls just pick a reference.
const std::string& board_page_html(bool watch) {
    // The script learns from the page whether the game is served here, so a service without
    // it links to nothing that is not there.
    static const std::string plain = page_with_body("");
    // The script reads this attribute when the page has loaded and puts it before the replay's
    // path, so run X gets a Watch link to /play/?replay=/v1/runs/X/replay. On the plain page it
    // reads an empty string and offers only the download.
    static const std::string watching = page_with_body(" data-play=\"/play/\"");
    return watch ? watching : plain;
}

// Once the document is ready, the script takes the board and name from the page's query string,
// wires the buttons and the form, and calls choose, which loads the board and repeats the current
// search on it. A search takes two requests: the first lists the entries of that name, the second
// asks for the first entry's place with around=3. The rows shown are those above, the entry
// itself, those below, then the other entries of that name, with the first player's rows marked.
const std::string& board_page_script() {
    // Names and other values from the service reach the page through textContent or text nodes,
    // never as HTML, so a name cannot become markup; keep to that when adding a cell. get() parses
    // the body as JSON before it looks at the status, so a refusal needs a JSON body too, and its
    // "message" is what the visitor reads. The literal ends only at its js delimiter, which leaves
    // the script free to use quotes and parentheses.
    static const std::string script = R"js('use strict';
(function () {
  var titles = { 'all-time': 'All time', 'weekly': 'This week', 'daily': 'Today' };
  var state = { board: 'all-time' };
  // Where the game's web build is served, when it is.
  var play = '';

  function cell(row, text, className) {
    var td = document.createElement('td');
    td.textContent = text;
    if (className) td.className = className;
    row.appendChild(td);
    return td;
  }

  function fill(tbody, entries, mark) {
    while (tbody.firstChild) tbody.removeChild(tbody.firstChild);
    entries.forEach(function (e) {
      var tr = document.createElement('tr');
      if (mark && e.player === mark) tr.className = 'marked';
      cell(tr, String(e.rank), 'rank');
      var who = cell(tr, e.name, 'name');
      var tag = document.createElement('span');
      tag.className = 'short';
      tag.textContent = '#' + e.short;
      who.appendChild(document.createTextNode(' '));
      who.appendChild(tag);
      cell(tr, String(e.score) + ' s', 'score');
      cell(tr, String(e.phase), 'wide');
      cell(tr, e.date.slice(0, 10), 'wide');
      var replay = '/v1/runs/' + encodeURIComponent(e.run) + '/replay';
      var links = cell(tr, '', 'replay');
      if (play) {
        // The game in the page, watching this run's replay from here.
        var watch = document.createElement('a');
        watch.href = play + '?replay=' + replay;
        watch.className = 'watch';
        watch.textContent = 'Watch';
        links.appendChild(watch);
        links.appendChild(document.createTextNode(' '));
      }
      var link = document.createElement('a');
      link.href = replay;
      link.textContent = 'Download';
      link.setAttribute('download', 'gyre-run-' + e.run + '.gyre-replay');
      links.appendChild(link);
      tbody.appendChild(tr);
    });
  }

  function get(path) {
    return fetch(path, { headers: { 'Accept': 'application/json' } }).then(function (r) {
      return r.json().then(function (body) {
        if (!r.ok) throw new Error(body.message || ('status ' + r.status));
        return body;
      });
    });
  }

  function showBoard() {
    document.getElementById('board-title').textContent = titles[state.board];
    var note = document.getElementById('board-note');
    get('/v1/boards/' + state.board + '?limit=100').then(function (page) {
      fill(document.querySelector('#board tbody'), page.entries, null);
      document.getElementById('empty').hidden = page.entries.length !== 0;
      note.textContent = page.players + (page.players === 1 ? ' player' : ' players') +
        (state.board === 'all-time' ? '' : ' since ' + page.period);
    }).catch(function (err) { note.textContent = 'The board cannot be read: ' + err.message; });
  }

  function search(name) {
    var found = document.getElementById('found');
    var none = document.getElementById('found-none');
    if (!name) { found.hidden = true; return; }
    found.hidden = false;
    document.getElementById('found-title').textContent = name + ' on ' + titles[state.board];
    get('/v1/boards/' + state.board + '/players?name=' + encodeURIComponent(name))
      .then(function (res) {
        if (res.entries.length === 0) {
          none.hidden = false;
          fill(document.querySelector('#found-table tbody'), [], null);
          return;
        }
        none.hidden = true;
        var first = res.entries[0];
        // The best of that name with the players around them.
        return get('/v1/boards/' + state.board + '/players/' + first.player + '?around=3')
          .then(function (pos) {
            var rows = pos.above.concat([pos.entry], pos.below);
            res.entries.slice(1).forEach(function (e) { rows.push(e); });
            fill(document.querySelector('#found-table tbody'), rows, first.player);
          });
      }).catch(function (err) {
        none.hidden = false;
        none.textContent = err.message;
      });
  }

  function choose(board) {
    state.board = board;
    document.querySelectorAll('#boards button').forEach(function (b) {
      b.setAttribute('aria-pressed', b.getAttribute('data-board') === board ? 'true' : 'false');
    });
    showBoard();
    search(document.getElementById('name').value.trim());
  }

  document.addEventListener('DOMContentLoaded', function () {
    play = document.body.getAttribute('data-play') || '';
    var params = new URLSearchParams(window.location.search);
    var board = params.get('board');
    if (board && titles[board]) state.board = board;
    var name = params.get('name') || '';
    document.getElementById('name').value = name;
    document.querySelectorAll('#boards button').forEach(function (b) {
      b.addEventListener('click', function () { choose(b.getAttribute('data-board')); });
    });
    document.getElementById('search').addEventListener('submit', function (ev) {
      ev.preventDefault();
      search(document.getElementById('name').value.trim());
    });
    choose(state.board);
  });
})();
)js";
    return script;
}

// The class "wide" sits on the Phase and Date headings in page_text and on the matching cells the
// script makes; on narrow screens both are hidden together, and a heading without its cells would
// shift the columns. The pressed look of a board button follows aria-pressed, which the script
// sets. Parts of the page are shown and hidden by the hidden attribute, so a display rule here for
// #found, #found-none or #empty would override it and keep them visible.
const std::string& board_page_style() {
    static const std::string style =
        R"css(:root { color-scheme: dark; --ink: #f2f0ea; --dim: #a9a59a; --accent: #ff5a3c; --panel: #1b1d24; }
* { box-sizing: border-box; }
body { margin: 0 auto; max-width: 56rem; padding: 1rem; background: #101218; color: var(--ink);
  font: 16px/1.45 system-ui, -apple-system, "Segoe UI", Roboto, "DejaVu Sans", sans-serif; }
h1 { margin: 0.2rem 0; font-size: 2rem; letter-spacing: 0.04em; }
h2 { font-size: 1.3rem; margin: 1.2rem 0 0.4rem; }
.lede, #board-note, footer { color: var(--dim); }
nav { display: flex; gap: 0.5rem; flex-wrap: wrap; margin: 1rem 0; }
button { font: inherit; color: var(--ink); background: var(--panel); border: 1px solid #3a3d48;
  border-radius: 0.4rem; padding: 0.45rem 0.9rem; cursor: pointer; }
button[aria-pressed="true"] { border-color: var(--accent); color: #fff; background: #3a1d17; }
form { display: flex; gap: 0.5rem; align-items: center; flex-wrap: wrap; }
input { font: inherit; color: var(--ink); background: var(--panel); border: 1px solid #3a3d48;
  border-radius: 0.4rem; padding: 0.45rem 0.6rem; min-width: 0; flex: 1 1 10rem; max-width: 20rem; }
.table-wrap { overflow-x: auto; }
table { width: 100%; border-collapse: collapse; background: var(--panel); border-radius: 0.4rem; }
th, td { padding: 0.4rem 0.6rem; text-align: left; border-bottom: 1px solid #2a2c35; }
th { color: var(--dim); font-weight: 600; }
td.rank, td.score { font-variant-numeric: tabular-nums; white-space: nowrap; }
td.name { overflow-wrap: anywhere; }
.short { color: var(--dim); font-size: 0.85em; }
tr.marked td { background: #3a1d17; }
a { color: #ffb199; }
td.replay { white-space: nowrap; }
a.watch { font-weight: 600; }
@media (max-width: 36rem) {
  body { padding: 0.6rem; font-size: 15px; }
  .wide { display: none; }
  th, td { padding: 0.35rem 0.4rem; }
}
)css";
    return style;
}

// The icon's text comes from boards/icon.h and is put into a string once, so it can be returned by
// reference like the other pieces.
const std::string& board_page_icon() {
    static const std::string icon = board_icon_svg;
    return icon;
}

// The policy starts from nothing and opens only what the page uses: its own script, style and
// icon, and requests to its own service. Inline scripts and styles stay blocked, which is why the
// page links to separate files and passes its one setting in a data attribute. A new kind of
// resource, such as a font, needs its own directive here or the browser refuses it.
const std::string& page_security_policy() {
    static const std::string policy =
        "default-src 'none'; script-src 'self'; style-src 'self'; connect-src 'self'; "
        "img-src 'self'; base-uri 'none'; form-action 'self'; frame-ancestors 'none'";
    return policy;
}

} // namespace gyre::boards
