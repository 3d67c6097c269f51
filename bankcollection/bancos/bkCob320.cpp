/*
 * Supplies BICBANCO's tables, header, start of detail and return fields to the family routines
 * that bank 291 uses too, and builds the check digit, free field and slip texts. Control passes
 * from the class's file methods to the shared routines and back into the local functions through
 * pointers. The nosso número ties the two directions together: it is written and read at the same
 * eight columns, and NossoNumeroConfere compares a read number with a stored one on that width.
 */
#include "bkCob320.h"

#include "bkCNAB.h"
#include "bkCobFamilia291.h"

namespace vemo::cobranca {

namespace {

const QString kCodigo = QStringLiteral("320");

QString n(const QString& v, int tamanho)
{
    return AjustarCampo(v, tamanho, false, QLatin1Char('0'));
}

// The bank's occurrence codes, each read by its text.
const TbkTabelaOcorrencias& ocorrencias()
{
    // The numbers belong to this bank alone: 15 is a payment at the notary's office here but a
    // confirmed protest for bank 291, so entries cannot be copied between the tables. Codes 5, 9,
    // 10 and 19 all become toRetornoBaixado, and just the text keeps them apart.
    static const TbkTabelaOcorrencias tabela = {
        {2, {"02-ENTRADA CONFIRMADA", toRetornoRegistroConfirmado}},
        {3, {"03-ENTRADA REJEITADA", toRetornoRegistroRecusado}},
        {4, {"04-TRANSFERÊNCIA DE CARTEIRA - ENTRADA", toRetornoOutrasOcorrencias}},
        {5, {"05-TRANSFERÊNCIA DE CARTEIRA - BAIXA", toRetornoBaixado}},
        {6, {"06-LIQUIDAÇÃO NORMAL", toRetornoLiquidado}},
        {7, {"07-LIQUIDAÇÃO POR CONTA", toRetornoLiquidadoPorConta}},
        {8, {"08-LIQUIDAÇÃO POR SALDO", toRetornoLiquidadoSaldoRestante}},
        {9, {"09-BAIXADO AUTOMATICAMENTE", toRetornoBaixado}},
        {10, {"10-BAIXADO CONFORME INSTRUÇÕES", toRetornoBaixado}},
        {11, {"11-EM SER (POSIÇÃO EM ABERTO)", toRetornoTituloEmSer}},
        {12, {"12-ABATIMENTO CONCEDIDO", toRetornoAbatimentoConcedido}},
        {13, {"13-ABATIMENTO CANCELADO", toRetornoAbatimentoCancelado}},
        {14, {"14-VENCIMENTO ALTERADO", toRetornoVencimentoAlterado}},
        {15, {"15-LIQUIDAÇÃO EM CARTÓRIO", toRetornoLiquidadoEmCartorio}},
        {16, {"16-DEVOLUÇÃO DO CARTÓRIO", toRetornoRetiradoDeCartorio}},
        {17, {"17-CONFIRMAÇÃO ENVIO P/ CARTÓRIO", toRetornoEncaminhadoACartorio}},
        {18, {"18-TÍTULO NÃO PROCESSADO", toRetornoComandoRecusado}},
        {19, {"19-BAIXA POR CRÉDITO MANUAL", toRetornoBaixado}},
    };
    return tabela;
}

const QHash<int, const char*>& rejeicoes()
{
    // Looked up with one code per title, taken from columns 135-136, whereas bank 291 goes through
    // ten pairs.
    static const QHash<int, const char*> tabela = {
        {8, "08-Vencimento não válido"},
        {12, "12-Ocorrência não cadastrada"},
        {13, "13-Cep não cadastrado - não atendido"},
        {14, "14-Agência cobradora não permitida"},
        {15, "15-Erro digito nosso número"},
        {16, "16-Título vencido"},
    };
    return tabela;
}

const TbkCodigosRemessa& codigos()
{
    // The occurrence commands come first and the document kinds second. The maps are independent,
    // so "11" can mean a waiver of interest in one and a service duplicata in the other.
    static const TbkCodigosRemessa c{{{toRemessaRegistrar, "01"},
                                      {toRemessaBaixar, "02"},
                                      {toRemessaConcederAbatimento, "04"},
                                      {toRemessaCancelarAbatimento, "05"},
                                      {toRemessaAlterarVencimento, "06"},
                                      {toRemessaProtestar, "09"},
                                      {toRemessaDispensarJuros, "11"}},
                                     {{edDuplicataMercantil, "01"},
                                      {edNotaPromissoria, "02"},
                                      {edRecibo, "05"},
                                      {edLetraCambio, "10"},
                                      {edDuplicataServico, "11"},
                                      {edOutros, "99"}}};
    return c;
}

// The collection is left unnamed because nothing is read from it; the parameter stays so that the
// function fits the same pointer as bank 291's header. The beneficiary is identified by
// CodigoCedente instead of agency and account, and columns 109-115 carry seven zeros. The 279
// blanks from 116 end at 394, just before the sequence number.
QString registroHeader(const TbkCobranca&, const TbkTitulo& t)
{
    TbkRegistro r;
    r.L(1, "01REMESSA01").A(12, 15, QStringLiteral("COBRANCA")).R(27, 10, t.Cedente.CodigoCedente).Brancos(37, 10);
    r.A(47, 30, t.Cedente.Nome).N(77, 3, t.Cedente.ContaBancaria.Banco.Codigo());
    r.A(80, 15, QStringLiteral("BIC BANCO")).D6(95, t.DataProcessamento).A(101, 5, QStringLiteral("01600"));
    r.A(106, 3, QStringLiteral("BPI")).L(109, "0000000").Brancos(116, 279).L(395, "000001");
    return r.Fim();
}

// Writes columns 1 to 107, as bank 291's version does: the nosso número fills 63-70 and the 37
// blanks from 71 run up to the next free column, 108.
void inicioDetalhe(TbkRegistro& r, const TbkTitulo& t)
{
    r.L(1, "1").L(2, fTipoInscricao2(t.Cedente.TipoInscricao)).N(4, 14, SomenteDigitos(t.Cedente.NumeroCPFCGC));
    r.R(18, 10, t.Cedente.CodigoCedente).Brancos(28, 10).A(38, 25, t.SeuNumero);
    pNossoNumeroEsquerda(r, 63, 8, t, true);
    r.Brancos(71, 37);
}

// Reads the nosso número from 63-70, the columns inicioDetalhe writes. OcorrenciaOriginal must be
// set before this runs, because the last line looks up its text.
void lerDetalhe(TbkTitulo& t, const QString& l)
{
    const auto p = [&l](int de, int ate) { return fPosicoes(l, de, ate); };
    t.NossoNumero = p(63, 70);
    t.MotivoRejeicaoComando = TbkBanco320::VeriRejeicao(p(135, 136));
    t.Cedente.ContaBancaria.CodigoAgencia = p(169, 172);
    t.Cedente.ContaBancaria.DigitoConta = p(173, 173);
    t.ValorDespesaCobranca = fLerValor(p(176, 188));
    t.ValorOutrosCreditos = fLerValor(p(280, 292));
    t.DescricaoOcorrenciaOriginal = TbkBanco320::VeriOcorrencia(t.OcorrenciaOriginal);
}

} // namespace

QString TbkBanco320::GetNomeBanco()
{
    return QStringLiteral("BICBANCO");
}

QString TbkBanco320::CalcularDigitoNossoNumero(const TbkTitulo& t)
{
    // The digit is computed over 14 positions, while the slip and the free field show the number
    // in 15.
    return DigitoModulo11(n(t.NossoNumero, 14), 9, false);
}

QString TbkBanco320::GetCampoLivreCodigoBarra(const TbkTitulo& t)
{
    // The code and its digit are joined before the fill, so the 7 positions cover both: code
    // 123456 with digit 7 gives 1234567. The total is 1 + 7 + 2 + 15 = 25.
    return QStringLiteral("5") + n(t.Cedente.CodigoCedente + t.Cedente.DigitoCodigoCedente, 7) + QStringLiteral("00")
        + n(t.NossoNumero, 15);
}

void TbkBanco320::FormatarBoleto(const TbkTitulo& t, QString& agenciaCodigoCedente, QString& nossoNumero,
                                 QString& carteira, QString& especieDocumento)
{
    // The agency and the code go out as stored, with no zero fill, unlike the nosso número on the
    // next line.
    agenciaCodigoCedente = t.Cedente.ContaBancaria.CodigoAgencia + QLatin1Char('/') + t.Cedente.CodigoCedente;
    nossoNumero = n(t.NossoNumero, 15) + QLatin1Char('-') + CalcularDigitoNossoNumero(t);
    carteira = AjustarCampo(t.Carteira, 3);
    especieDocumento.clear();
}

bool TbkBanco320::GerarRemessa(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaFamilia(cobranca, remessa, &GerarRemessaCNAB400);
}

bool TbkBanco320::GerarRemessaCNAB400(TbkCobranca& cobranca, QStringList& remessa)
{
    return pGerarRemessaCNAB400Familia(cobranca, remessa,
                                       {kCodigo, GetNomeBanco(), &codigos(), &registroHeader, &inicioDetalhe,
                                        QString(40, QLatin1Char(' ')) + QStringLiteral("009"), {}});
}

bool TbkBanco320::LerRetorno(TbkCobranca& cobranca, const QStringList& retorno)
{
    // Named so that it lives until the read has finished.
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoFamilia(cobranca, retorno, &LerRetornoCNAB400, kCodigo, GetNomeBanco());
}

bool TbkBanco320::LerRetornoCNAB400(TbkCobranca& cobranca, const QStringList& retorno)
{
    const TbkLeituraRetorno leitura(retorno);
    return pLerRetornoCNAB400Familia(cobranca, retorno,
                                     {kCodigo, GetNomeBanco(), &ocorrencias(), 109, 115, false, &lerDetalhe});
}

QString TbkBanco320::VeriOcorrencia(const QString& codigo)
{
    return fTextoOcorrenciaRetorno(ocorrencias(), codigo);
}

QString TbkBanco320::VeriRejeicao(const QString& codigo)
{
    return fTextoCodigoRetorno(rejeicoes(), codigo);
}

// The width of 8 goes with the one inicioDetalhe passes to pNossoNumeroEsquerda and with the slice
// lerDetalhe reads. If the field in the file changes, all three must change together.
bool TbkBanco320::NossoNumeroConfere(qint64 lido, qint64 armazenado)
{
    return fNossoNumeroEsquerdaConfere(lido, armazenado, 8);
}

void TbkBanco320::Registra()
{
    // The literal has to stay equal to kCodigo, which the remittance and the return use.
    pRegistraBanco<TbkBanco320>("320");
}

} // namespace vemo::cobranca
