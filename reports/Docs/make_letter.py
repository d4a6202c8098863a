#!/usr/bin/env python3
"""Builds an OpenDocument text letter from the paragraphs of a body file.

Usage: make_letter.py BODY.xml OUTPUT.odt

The body file holds the letter's paragraphs (text:p and text:h elements of
the OpenDocument text namespace, the styles below by name); fields to merge
are written between guillemets, as «Cliente». The package gets the entries
a word processor expects, "mimetype" first and stored.
"""
import sys
import zipfile
import xml.dom.minidom

NAMESPACES = (
    'xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" '
    'xmlns:style="urn:oasis:names:tc:opendocument:xmlns:style:1.0" '
    'xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" '
    'xmlns:fo="urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0" '
    'xmlns:meta="urn:oasis:names:tc:opendocument:xmlns:meta:1.0" '
    'xmlns:dc="http://purl.org/dc/elements/1.1/" office:version="1.3"'
)

STYLES = f"""<?xml version="1.0" encoding="UTF-8"?>
<office:document-styles {NAMESPACES}>
 <office:font-face-decls>
  <style:font-face style:name="Liberation Sans" style:font-family-generic="swiss"/>
 </office:font-face-decls>
 <office:styles>
  <style:default-style style:family="paragraph">
   <style:paragraph-properties fo:margin-bottom="0.2cm"/>
   <style:text-properties style:font-name="Liberation Sans" fo:font-size="11pt"/>
  </style:default-style>
  <style:style style:name="Standard" style:family="paragraph"/>
  <style:style style:name="Titulo" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-top="0.6cm" fo:margin-bottom="0.4cm"/>
   <style:text-properties fo:font-size="14pt" fo:font-weight="bold"/>
  </style:style>
  <style:style style:name="Derecha" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:text-align="end"/>
  </style:style>
  <style:style style:name="Destinatario" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-left="9cm" fo:margin-bottom="0cm"/>
  </style:style>
  <style:style style:name="Nota" style:family="paragraph" style:parent-style-name="Standard">
   <style:paragraph-properties fo:margin-top="1cm"/>
   <style:text-properties fo:font-size="8pt" fo:color="#606060"/>
  </style:style>
 </office:styles>
 <office:automatic-styles>
  <style:page-layout style:name="A4">
   <style:page-layout-properties fo:page-width="21cm" fo:page-height="29.7cm" fo:margin-top="2cm"
     fo:margin-bottom="2cm" fo:margin-left="2.5cm" fo:margin-right="2cm"/>
  </style:page-layout>
 </office:automatic-styles>
 <office:master-styles>
  <style:master-page style:name="Standard" style:page-layout-name="A4"/>
 </office:master-styles>
</office:document-styles>
"""

MANIFEST = """<?xml version="1.0" encoding="UTF-8"?>
<manifest:manifest xmlns:manifest="urn:oasis:names:tc:opendocument:xmlns:manifest:1.0" manifest:version="1.3">
 <manifest:file-entry manifest:full-path="/" manifest:media-type="application/vnd.oasis.opendocument.text"/>
 <manifest:file-entry manifest:full-path="content.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="styles.xml" manifest:media-type="text/xml"/>
 <manifest:file-entry manifest:full-path="meta.xml" manifest:media-type="text/xml"/>
</manifest:manifest>
"""


def content(body):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-content {NAMESPACES}>\n'
            f'<office:body><office:text>\n{body}</office:text></office:body>\n</office:document-content>\n')


def meta(title):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<office:document-meta {NAMESPACES}>'
            f'<office:meta><dc:title>{title}</dc:title><meta:generator>Orvela</meta:generator></office:meta>'
            f'</office:document-meta>\n')


def main(body_path, output_path):
    with open(body_path, encoding='utf-8') as f:
        body = f.read()
    document = content(body)
    xml.dom.minidom.parseString(document.encode('utf-8'))  # a broken body fails the build here
    title = output_path.rsplit('/', 1)[-1].split('.')[0]
    # A fixed date keeps the package the same from build to build.
    stamp = (2024, 1, 1, 0, 0, 0)
    with zipfile.ZipFile(output_path, 'w') as odt:
        def add(name, data, compress):
            info = zipfile.ZipInfo(name, stamp)
            info.compress_type = zipfile.ZIP_DEFLATED if compress else zipfile.ZIP_STORED
            odt.writestr(info, data)
        add('mimetype', 'application/vnd.oasis.opendocument.text', False)
        add('META-INF/manifest.xml', MANIFEST, True)
        add('content.xml', document, True)
        add('styles.xml', STYLES, True)
        add('meta.xml', meta(title), True)


if __name__ == '__main__':
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
