// The product's name as a heavy block-capital wordmark; it takes its colour
// from the text colour and its width from its height.

const LEADING_LETTERS =
  'M0 0L76 0L76 24L0 24ZM0 24L24 24L24 75L0 75ZM52 24L76 24L76 75L52 75ZM0 75L76 75L76 99L0 99ZM34 50L54 50L76 84L56 84Z' +
  'M86 0L110 0L110 75L86 75ZM138 0L162 0L162 75L138 75ZM86 75L162 75L162 99L86 99Z' +
  'M172 0L248 0L248 24L172 24ZM172 24L196 24L196 99L172 99ZM224 24L248 24L248 99L224 99ZM196 50L224 50L224 70L196 70Z' +
  'M258 0L282 0L282 99L258 99ZM282 0L334 0L334 24L282 24ZM310 24L334 24L334 50L310 50ZM282 50L334 50L334 70L282 70ZM294 70L318 70L334 99L310 99Z' +
  'M344 0L368 0L368 99L344 99ZM396 0L420 0L420 99L396 99ZM344 0L370 0L420 99L394 99Z' +
  'M430 0L454 0L454 99L430 99ZM454 0L506 0L506 24L454 24ZM454 38L498 38L498 61L454 61ZM454 75L506 75L506 99L454 99Z';

const LAST_LETTER = 'M516 0L540 0L540 99L516 99ZM540 75L592 75L592 99L540 99Z';

export function BrandWordmark({ className = '' }: { className?: string }) {
  return (
    <svg viewBox="0 0 592 99" fill="none" xmlns="http://www.w3.org/2000/svg" className={className} role="img" aria-label="Quarnel">
      <g clipPath="url(#clip_quarnel_brand)">
        <path d={LEADING_LETTERS} fill="currentColor" />
        <path d={LAST_LETTER} fill="currentColor" />
      </g>
      <defs>
        <clipPath id="clip_quarnel_brand">
          <rect width="592" height="99" fill="white" />
        </clipPath>
      </defs>
    </svg>
  );
}
