declare module 'virtual:quarnel-pdf-fonts' {
  /** DejaVu Sans, base64 of the TrueType file. */
  export const regular: string;
  /** DejaVu Sans Bold, base64 of the TrueType file. */
  export const bold: string;
}
