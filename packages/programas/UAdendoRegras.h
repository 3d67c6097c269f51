#pragma once
// What the base documents of a programme's addendum (PPRA and PCMSO) print
// from the data alone: the addendum's title line, the section numbers that
// follow the head-count block, the head-count block itself, the objective
// sentence and the responsible's role and register. Plain functions, tested
// as tables.

#include "UPPRABaseRegras.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace vemo::packs {

// The page headers' second line: "Nº ADENDO: " + number + " – DATA ADENDO: "
// + the addendum's date.
QString fTituloAdendo(const QVariant& ID_Adendo, const QDate& dData);

// The numbers of the sections after the head-count block (AlterarTexto):
// without the block (bSemQuadro) the history is "1.3 - " and the
// responsible's section "1.4 - "; with it "1.4 - " and "1.5 - ".
struct NumeracaoAdendo {
    QString Historico, Responsavel;
};
NumeracaoAdendo fAlterarTexto(bool bSemQuadro);

// The head-count block ("1.3 - QUADRO DE FUNCIONÁRIOS").
struct QuadroFuncionarios {
    bool Bloco = true;          // the block shows (PPRA: hidden when the count is 0 or null)
    double AlturaBanda = 0;     // PPRA: the location band, 220 with the block, 135 without
    QString Masculinos, Femininos, Terceirizados, Total;
    bool MostraSexo = true;     // the male and female values and their frame
    bool MostraTerceirizados = true;
    bool TotalMovido = false;   // the total moves to the outsourced value's place
};
// bOcultaSemQuantidade: the PPRA's rule (the whole block goes when
// Qtde_FuncLev is 0 or null); the PCMSO never hides it.
QuadroFuncionarios fQuadroFuncionarios(const QVariant& Qtde_FuncLev, const QVariant& Qtde_FuncLevM,
                                       const QVariant& Qtde_FuncLevF, const QVariant& Qtde_FuncLevT,
                                       bool bOcultaSemQuantidade);

// "2. OBJETIVO DO ADENDO"'s sentence of the programme ("PPRA", "PCMSO") for
// the client company (ID_Lotacao <= 0) or a site.
QString fObjetivoAdendo(const QString& sPrograma, const QVariant& ID_Lotacao, const QString& sSedeNome,
                        const QString& sLocalNome);

// The addendum's responsible: "Elaboração do Adendo" when Elaboracao is 0,
// "Implantação do Adendo" for any other value.
QString fResponsabilidadeAdendo(const QVariant& Elaboracao);
// His role and register by the first matching qualification: safety
// engineer, environmental engineer, coordinating doctor, occupational
// doctor, safety technician, safety technologist.
struct ProfissionalAdendo {
    ProfissionalPPRA Base;
    QVariant EngAmbiental;
    QString NroCreaAmb, UfCreaAmb;
};
CargoRegistro fCargoRegistroAdendo(const ProfissionalAdendo& p);
// His column of the signature page: as the base document's, with
// "Responsável pela Elaboração do Adendo" (or "Responsável pela  do Adendo"
// for another role), the safety engineer's register always "CREA: " and the
// environmental engineer (after the safety engineer) signing when the
// client allows the technical signature.
ColunaAssinatura fColunaAssinaturaAdendo(const ProfissionalAdendo& p);

// The PPRA addendum lists the secondary activities for a site's map
// (ID_Local other than 0) whose CNAE is the client's principal one, when
// there are any: unlike the base document, never for the head office.
bool fMostraCNAESecundariosAdendo(int iLinhas, const QVariant& ID_Local, const QVariant& Cod_CNAE,
                                  const QVariant& COD_CNAEPrincipal);

// Where the cover of an addendum's base document puts its texts.
struct CapaAdendo {
    bool BaixaFachada = false;
    double TopoQuadro = 0, TopoLegendas = 0, TopoValores = 0; // number and dates (PPRA)
    double TopoCliente = 0, TopoLocal = 0, TopoFoto = 0;
    QString Cliente, Local;
};
// The PPRA's cover moves the number and dates up without the facade photo
// (Foto_Fachada other than "0"); the PCMSO's never moves them. The client
// alone without a site; "Empresa / Sede: " and "Local Avaliado - Sublocação: "
// with one.
CapaAdendo fCapaAdendo(bool bPCMSO, const QVariant& Foto_Fachada, const QVariant& ID_Lotacao, const QString& sSedeNome,
                       const QString& sLocalNome);

} // namespace vemo::packs
