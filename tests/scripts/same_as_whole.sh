# Sourced by the capture-parallel tests, which made the whole capture in ./whole (25
# frames at 8 fps, as PNGs, and its WAV) and define check().
#
# same_as_whole VIDEO WHAT: VIDEO holds what the whole capture holds. Frames: decoded to
# RGB on both sides, one hash per frame, in order. Sound: the video's, decoded, equals
# the WAV's data sample for sample. WHAT names the video in the messages.
same_as_whole() {
  local video=$1 what=$2
  frame_hashes -framerate 8 -i whole/frame_%06d.png >whole.md5
  frame_hashes -i "$video" >joined.md5
  check '[[ $(wc -l <whole.md5) -eq 25 ]]' "the whole capture has $(wc -l <whole.md5) frames, not 25"
  check 'cmp -s whole.md5 joined.md5' "the frames of $what differ from the whole capture's: $(diff whole.md5 joined.md5 | head -5)"
  ffmpeg -v error -i "$video" -map 0:a -f s16le - >joined.pcm
  tail -c +45 whole/audio.wav >whole.pcm
  check '[[ -s whole.pcm ]] && cmp -s whole.pcm joined.pcm' \
    "the sound of $what differs ($(stat -c %s joined.pcm) bytes against $(stat -c %s whole.pcm))"
}

frame_hashes() {
  ffmpeg -v error "$@" -map 0:v -pix_fmt rgb24 -f framemd5 - | grep -v '^#' | awk -F, '{ print $NF }'
}
