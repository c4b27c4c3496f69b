<?xml version="1.0" encoding="UTF-8"?>
<!-- Readable page of a FatturaPA invoice (versions 1.1 and 1.2, ordinary and
     simplified): elements are matched by local name, so every version's
     namespace is served by the same sheet. -->
<xsl:stylesheet version="1.0" xmlns:xsl="http://www.w3.org/1999/XSL/Transform">
  <xsl:output method="html" encoding="UTF-8" indent="yes"/>

  <xsl:template match="/">
    <html>
      <head>
        <meta http-equiv="Content-Type" content="text/html; charset=UTF-8"/>
        <title>Fattura elettronica</title>
        <style type="text/css">
          body { font-family: Arial, sans-serif; font-size: 10pt; margin: 16px; }
          h1 { font-size: 14pt; } h2 { font-size: 12pt; margin-top: 18px; }
          table { border-collapse: collapse; width: 100%; margin-top: 6px; }
          th, td { border: 1px solid #999; padding: 3px 5px; vertical-align: top; }
          th { background: #dde6f0; text-align: left; }
          td.n { text-align: right; white-space: nowrap; }
          .box { display: inline-block; width: 48%; vertical-align: top; margin-right: 1%; }
          .lbl { color: #555; }
        </style>
      </head>
      <body>
        <h1>Fattura elettronica</h1>
        <xsl:apply-templates select="/*[local-name()='FatturaElettronica' or local-name()='FatturaElettronicaSemplificata']"/>
      </body>
    </html>
  </xsl:template>

  <xsl:template match="*[local-name()='FatturaElettronica' or local-name()='FatturaElettronicaSemplificata']">
    <xsl:variable name="h" select="*[local-name()='FatturaElettronicaHeader']"/>
    <p><span class="lbl">Versione: </span><xsl:value-of select="@versione"/>
      <xsl:for-each select="$h/*[local-name()='DatiTrasmissione']">
        <span class="lbl"> &#8212; Progressivo invio: </span><xsl:value-of select="*[local-name()='ProgressivoInvio']"/>
        <span class="lbl"> &#8212; Codice destinatario: </span><xsl:value-of select="*[local-name()='CodiceDestinatario']"/>
        <xsl:if test="*[local-name()='PECDestinatario']">
          <span class="lbl"> &#8212; PEC destinatario: </span><xsl:value-of select="*[local-name()='PECDestinatario']"/>
        </xsl:if>
      </xsl:for-each>
    </p>
    <div class="box">
      <h2>Cedente / prestatore</h2>
      <xsl:apply-templates select="$h/*[local-name()='CedentePrestatore']" mode="soggetto"/>
    </div>
    <div class="box">
      <h2>Cessionario / committente</h2>
      <xsl:apply-templates select="$h/*[local-name()='CessionarioCommittente']" mode="soggetto"/>
    </div>
    <xsl:apply-templates select="*[local-name()='FatturaElettronicaBody']"/>
  </xsl:template>

  <xsl:template match="*" mode="soggetto">
    <xsl:variable name="a" select=".//*[local-name()='Anagrafica']"/>
    <p>
      <b>
        <xsl:value-of select="$a/*[local-name()='Denominazione']"/>
        <xsl:value-of select="$a/*[local-name()='Nome']"/><xsl:text> </xsl:text>
        <xsl:value-of select="$a/*[local-name()='Cognome']"/>
        <xsl:value-of select="*[local-name()='Denominazione']"/>
        <xsl:value-of select="*[local-name()='Nome']"/><xsl:text> </xsl:text>
        <xsl:value-of select="*[local-name()='Cognome']"/>
      </b><br/>
      <xsl:for-each select=".//*[local-name()='IdFiscaleIVA']">
        <span class="lbl">Partita IVA: </span>
        <xsl:value-of select="*[local-name()='IdPaese']"/><xsl:value-of select="*[local-name()='IdCodice']"/><br/>
      </xsl:for-each>
      <xsl:for-each select=".//*[local-name()='CodiceFiscale']">
        <span class="lbl">Codice fiscale: </span><xsl:value-of select="."/><br/>
      </xsl:for-each>
      <xsl:for-each select="*[local-name()='Sede']">
        <xsl:value-of select="*[local-name()='Indirizzo']"/><xsl:text> </xsl:text>
        <xsl:value-of select="*[local-name()='NumeroCivico']"/><br/>
        <xsl:value-of select="*[local-name()='CAP']"/><xsl:text> </xsl:text>
        <xsl:value-of select="*[local-name()='Comune']"/>
        <xsl:if test="*[local-name()='Provincia']"> (<xsl:value-of select="*[local-name()='Provincia']"/>)</xsl:if>
        <xsl:text> </xsl:text><xsl:value-of select="*[local-name()='Nazione']"/>
      </xsl:for-each>
    </p>
  </xsl:template>

  <xsl:template match="*[local-name()='FatturaElettronicaBody']">
    <xsl:variable name="g" select="*[local-name()='DatiGenerali']/*[local-name()='DatiGeneraliDocumento']"/>
    <h2>Documento <xsl:value-of select="$g/*[local-name()='TipoDocumento']"/>
      n. <xsl:value-of select="$g/*[local-name()='Numero']"/>
      del <xsl:value-of select="$g/*[local-name()='Data']"/></h2>
    <table>
      <tr><th>Divisa</th><th>Importo totale documento</th><th>Causale</th></tr>
      <tr>
        <td><xsl:value-of select="$g/*[local-name()='Divisa']"/></td>
        <td class="n"><xsl:value-of select="$g/*[local-name()='ImportoTotaleDocumento']"/></td>
        <td><xsl:for-each select="$g/*[local-name()='Causale']"><xsl:value-of select="."/><br/></xsl:for-each></td>
      </tr>
    </table>
    <xsl:if test="$g/*[local-name()='Arrotondamento']">
      <p><span class="lbl">Arrotondamento: </span><xsl:value-of select="$g/*[local-name()='Arrotondamento']"/></p>
    </xsl:if>
    <xsl:variable name="ritenute" select="$g/*[local-name()='DatiRitenuta']"/>
    <xsl:if test="$ritenute">
      <h2>Ritenuta</h2>
      <table>
        <tr><th>Tipo ritenuta</th><th>Importo ritenuta</th><th>Aliquota ritenuta</th><th>Causale pagamento</th></tr>
        <xsl:for-each select="$ritenute">
          <tr>
            <td><xsl:value-of select="*[local-name()='TipoRitenuta']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='ImportoRitenuta']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='AliquotaRitenuta']"/></td>
            <td><xsl:value-of select="*[local-name()='CausalePagamento']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:variable name="casse" select="$g/*[local-name()='DatiCassaPrevidenziale']"/>
    <xsl:if test="$casse">
      <h2>Cassa previdenziale</h2>
      <table>
        <tr><th>Tipo cassa</th><th>Aliquota cassa</th><th>Imponibile cassa</th><th>Importo contributo</th>
          <th>IVA %</th><th>Ritenuta</th><th>Natura</th></tr>
        <xsl:for-each select="$casse">
          <tr>
            <td><xsl:value-of select="*[local-name()='TipoCassa']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='AlCassa']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='ImponibileCassa']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='ImportoContributoCassa']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
            <td><xsl:value-of select="*[local-name()='Ritenuta']"/></td>
            <td><xsl:value-of select="*[local-name()='Natura']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:for-each select="$g/*[local-name()='DatiBollo']">
      <h2>Bollo</h2>
      <table>
        <tr><th>Bollo virtuale</th><th>Importo bollo</th></tr>
        <tr>
          <td><xsl:value-of select="*[local-name()='BolloVirtuale']"/></td>
          <td class="n"><xsl:value-of select="*[local-name()='ImportoBollo']"/></td>
        </tr>
      </table>
    </xsl:for-each>
    <xsl:variable name="righe" select="*[local-name()='DatiBeniServizi']/*[local-name()='DettaglioLinee']"/>
    <xsl:if test="$righe">
      <h2>Dettaglio</h2>
      <table>
        <tr><th>N.</th><th>Codice</th><th>Descrizione</th><th>Quantità</th><th>U.M.</th>
          <th>Prezzo unitario</th><th>Sconto/magg.</th><th>Prezzo totale</th><th>IVA %</th><th>Natura</th></tr>
        <xsl:for-each select="$righe">
          <tr>
            <td class="n"><xsl:value-of select="*[local-name()='NumeroLinea']"/></td>
            <td><xsl:for-each select="*[local-name()='CodiceArticolo']">
              <xsl:value-of select="*[local-name()='CodiceValore']"/><br/></xsl:for-each></td>
            <td><xsl:value-of select="*[local-name()='Descrizione']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='Quantita']"/></td>
            <td><xsl:value-of select="*[local-name()='UnitaMisura']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='PrezzoUnitario']"/></td>
            <td class="n"><xsl:for-each select="*[local-name()='ScontoMaggiorazione']">
              <xsl:value-of select="*[local-name()='Tipo']"/><xsl:text> </xsl:text>
              <xsl:value-of select="*[local-name()='Percentuale']"/><xsl:value-of select="*[local-name()='Importo']"/><br/>
            </xsl:for-each></td>
            <td class="n"><xsl:value-of select="*[local-name()='PrezzoTotale']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
            <td><xsl:value-of select="*[local-name()='Natura']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:variable name="semplici" select="*[local-name()='DatiBeniServizi'][*[local-name()='Importo']]"/>
    <xsl:if test="$semplici">
      <h2>Dettaglio</h2>
      <table>
        <tr><th>Descrizione</th><th>Importo</th><th>Imposta</th><th>Aliquota</th><th>Natura</th></tr>
        <xsl:for-each select="$semplici">
          <tr>
            <td><xsl:value-of select="*[local-name()='Descrizione']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='Importo']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='DatiIVA']/*[local-name()='Imposta']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='DatiIVA']/*[local-name()='Aliquota']"/></td>
            <td><xsl:value-of select="*[local-name()='Natura']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:variable name="riep" select="*[local-name()='DatiBeniServizi']/*[local-name()='DatiRiepilogo']"/>
    <xsl:if test="$riep">
      <h2>Riepilogo IVA</h2>
      <table>
        <tr><th>IVA %</th><th>Natura</th><th>Imponibile</th><th>Imposta</th><th>Esigibilità</th><th>Riferimento normativo</th></tr>
        <xsl:for-each select="$riep">
          <tr>
            <td class="n"><xsl:value-of select="*[local-name()='AliquotaIVA']"/></td>
            <td><xsl:value-of select="*[local-name()='Natura']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='ImponibileImporto']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='Imposta']"/></td>
            <td><xsl:value-of select="*[local-name()='EsigibilitaIVA']"/></td>
            <td><xsl:value-of select="*[local-name()='RiferimentoNormativo']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:variable name="pag" select="*[local-name()='DatiPagamento']/*[local-name()='DettaglioPagamento']"/>
    <xsl:if test="$pag">
      <h2>Pagamento</h2>
      <table>
        <tr><th>Modalità</th><th>Scadenza</th><th>Importo</th><th>Istituto</th><th>IBAN</th></tr>
        <xsl:for-each select="$pag">
          <tr>
            <td><xsl:value-of select="*[local-name()='ModalitaPagamento']"/></td>
            <td><xsl:value-of select="*[local-name()='DataScadenzaPagamento']"/></td>
            <td class="n"><xsl:value-of select="*[local-name()='ImportoPagamento']"/></td>
            <td><xsl:value-of select="*[local-name()='IstitutoFinanziario']"/></td>
            <td><xsl:value-of select="*[local-name()='IBAN']"/></td>
          </tr>
        </xsl:for-each>
      </table>
    </xsl:if>
    <xsl:for-each select="*[local-name()='Allegati']">
      <p><span class="lbl">Allegato: </span><xsl:value-of select="*[local-name()='NomeAttachment']"/>
        <xsl:text> </xsl:text><xsl:value-of select="*[local-name()='DescrizioneAttachment']"/></p>
    </xsl:for-each>
  </xsl:template>
</xsl:stylesheet>
