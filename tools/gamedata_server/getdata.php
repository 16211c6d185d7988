<?php
// The form-field handler in front of a game-data folder: the same answers as
// frostrun_gamedata_server (400 without "file", 403 for a name leaving the
// folder, 404 for a missing file), the file itself sent by nginx (nginx.conf).
$root = rtrim($_SERVER['FROSTRUN_DATA_ROOT'] ?? '/srv/frostrun-gamedata', '/');
$mode = $_SERVER['FROSTRUN_MODE'] ?? '';
$file = $_POST['file'] ?? $_GET['file'] ?? null;

function answer(int $status, string $text): void {
    http_response_code($status);
    header('Content-Type: text/plain');
    echo $text, "\n";
    exit;
}

if ($mode !== 'retail' && $mode !== 'dev') answer(404, 'no such file');
if (!is_string($file) || $file === '') answer(400, 'missing form field "file"');
// "?", "#" and "%" would change the meaning of the redirect's URI.
if ($file[0] === '/' || strpbrk($file, "\\\0?#%") !== false || in_array('..', explode('/', $file), true))
    answer(403, 'forbidden');

$base = realpath("$root/$mode");
$path = $base === false ? false : realpath("$base/$file");
if ($path === false || !is_file($path)) answer(404, 'no such file');
// A symbolic link may point anywhere: what counts is where it ends up.
if (strncmp($path, "$base/", strlen($base) + 1) !== 0) answer(403, 'forbidden');

// No type of PHP's own: nginx names it from the file's extension.
ini_set('default_mimetype', '');
header('X-Accel-Redirect: /_gamedata/' . $mode . '/' . substr($path, strlen($base) + 1));
